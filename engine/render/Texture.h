#pragma once
// An image a material samples. Art comes from files later; procedural
// textures (foam noise, gradients) keep their RGBA pixels here and the
// backend uploads them when the version moves.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace wl {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    Texture(int width, int height, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }

    // Allocates the pixel buffer on first write (transparent black).
    void SetPixel(int x, int y, const Color& c);
    // Clear outside the image or without pixels.
    Color GetPixel(int x, int y) const;
    bool hasPixels() const { return !pixels_.empty(); }
    // Four bytes per pixel, rows bottom to top.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Every pixel at once, in the layout of pixels(), copied into the buffer
    // the texture already has; false (nothing changed) unless it holds
    // exactly width x height x 4 bytes.
    bool SetPixels(std::span<const std::uint8_t> rgba);
    // The same, taking the buffer itself.
    bool SetPixels(std::vector<std::uint8_t>&& rgba);
    // Marks the pixels ready for upload.
    void Apply() { ++version_; }
    int version() const { return version_; }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    std::uintptr_t nativeHandle = 0;  // owned by the backend

private:
    int width_;
    int height_;
    int version_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace wl
