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
// What a pixel holds: four bytes (red, green, blue, alpha), or one, its alpha
// alone, for a picture whose colour no one reads (the glyph atlas). Colours
// read back from an alpha texture are white.
enum class TextureFormat { Rgba8, Alpha8 };

// A rectangle of a texture's pixels, y counted in the rows of pixels()
// (bottom to top).
struct TextureRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const TextureRegion&) const = default;
};

class Texture {
public:
    Texture(int width, int height, std::string name = {}, TextureFormat format = TextureFormat::Rgba8);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    // Bytes a pixel takes in pixels(): 4, or 1 for an alpha texture.
    int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }

    // Allocates the pixel buffer on first write (transparent black).
    void SetPixel(int x, int y, const Color& c);
    // Clear outside the image or without pixels.
    Color GetPixel(int x, int y) const;
    bool hasPixels() const { return !pixels_.empty(); }
    // bytesPerPixel() a pixel, rows bottom to top; "RGBA" below means that.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Every pixel at once, in the layout of pixels(), copied into the buffer
    // the texture already has; false (nothing changed) unless it holds
    // exactly width x height x 4 bytes.
    bool SetPixels(std::span<const std::uint8_t> rgba);
    // The same, taking the buffer itself.
    bool SetPixels(std::vector<std::uint8_t>&& rgba);
    // Copies only `region` of `rgba` (a whole picture in the layout of
    // pixels()) into the buffer, the rest left as it is; false (nothing
    // changed) unless `rgba` is a whole picture.
    bool SetPixels(std::span<const std::uint8_t> rgba, TextureRegion region);
    // Copies `rgba`, the pixels of `region` alone (its rows bottom to top),
    // into that region of the buffer; false (nothing changed) unless the
    // texture has its pixels, the region lies inside it and `rgba` holds
    // exactly its width x height x bytesPerPixel() bytes.
    bool PastePixels(TextureRegion region, std::span<const std::uint8_t> rgba);
    // Marks the pixels ready for upload.
    void Apply() { Apply(whole()); }
    // The same when nothing outside `region` changed since the last Apply: a
    // backend holding the version before this one uploads that part only.
    void Apply(TextureRegion region);
    int version() const { return version_; }
    // What the last Apply changed, within the texture.
    const TextureRegion& lastChange() const { return lastChange_; }
    TextureRegion whole() const { return {0, 0, width_, height_}; }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    // Smaller copies for drawing it shrunk. A picture replaced many times a
    // second (a clip) goes without: remaking them after every change costs a
    // software renderer more than the frame.
    bool mipmaps = true;
    std::uintptr_t nativeHandle = 0;  // owned by the backend

private:
    int width_;
    int height_;
    TextureFormat format_;
    int version_ = 0;
    TextureRegion lastChange_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace wl
