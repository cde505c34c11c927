/*
 * Keeps a texture's pixels in one unpadded byte buffer and records what changed, so that a backend
 * can upload just that part. The buffer stays empty until a first write fills it; until then
 * GetPixel returns clear and PastePixels refuses. The writers touch bytes only. Nothing is
 * announced until Apply moves version_ and stores the changed region, so call it once after a
 * batch of writes.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wl {

namespace {
// Clamping first makes an out-of-range channel saturate instead of wrapping. The result is rounded
// to the nearest step: 0.5 becomes 127.5, then 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Sizes below 1 become 1, so no texture has an empty picture.
Texture::Texture(int width, int height, std::string n, TextureFormat format)
    : name(std::move(n)), width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format) {}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t each = static_cast<std::size_t>(bytesPerPixel());
    if (pixels_.empty()) pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * each, 0);
    // Rows follow each other without gaps: in an RGBA texture 4 wide, pixel (1, 2) starts at byte
    // (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * each;
    if (format_ == TextureFormat::Alpha8) {
        pixels_[i] = ToByte(c.a);
        return;
    }
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
}

bool Texture::SetPixels(std::span<const std::uint8_t> rgba) {
    if (rgba.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(bytesPerPixel()))
        return false;
    pixels_.assign(rgba.begin(), rgba.end());
    return true;
}

bool Texture::SetPixels(std::vector<std::uint8_t>&& rgba) {
    if (rgba.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(bytesPerPixel()))
        return false;
    // The size check comes before the move, so a refused vector is still intact in the caller's
    // hands.
    pixels_ = std::move(rgba);
    return true;
}

bool Texture::SetPixels(std::span<const std::uint8_t> rgba, TextureRegion region) {
    const std::size_t each = static_cast<std::size_t>(bytesPerPixel()), row = static_cast<std::size_t>(width_) * each;
    if (rgba.size() != row * static_cast<std::size_t>(height_)) return false;
    // A texture without pixels starts from zeros, so what lies outside the region becomes
    // transparent black.
    if (pixels_.size() != rgba.size()) pixels_.assign(rgba.size(), 0);
    // Clips the region to the texture. Using x0 as the lower bound of x1 keeps the width from
    // going negative: x = -2 with width 5 on a texture 4 wide leaves columns 0 to 2.
    const int x0 = std::clamp(region.x, 0, width_), x1 = std::clamp(region.x + region.width, x0, width_);
    const int y0 = std::clamp(region.y, 0, height_), y1 = std::clamp(region.y + region.height, y0, height_);
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * each;
    for (int y = y0; y < y1 && bytes > 0; ++y) {
        // One offset serves both buffers, since both hold whole pictures of the same layout.
        const std::size_t at = static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x0) * each;
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(at), bytes,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return true;
}

bool Texture::PastePixels(TextureRegion region, std::span<const std::uint8_t> rgba) {
    if (pixels_.empty() || region.x < 0 || region.y < 0 || region.width < 0 || region.height < 0 ||
        region.x + region.width > width_ || region.y + region.height > height_ ||
        rgba.size() != static_cast<std::size_t>(region.width) * static_cast<std::size_t>(region.height) *
                           static_cast<std::size_t>(bytesPerPixel()))
        return false;
    const std::size_t each = static_cast<std::size_t>(bytesPerPixel());
    const std::size_t row = static_cast<std::size_t>(width_) * each, part = static_cast<std::size_t>(region.width) * each;
    // The source is packed to the region's own width, so it advances by part while the destination
    // advances by a full row.
    for (int y = 0; y < region.height; ++y)
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(part * static_cast<std::size_t>(y)), part,
                    pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(region.y + y) * row +
                                                                   static_cast<std::size_t>(region.x) * each));
    return true;
}

void Texture::Apply(TextureRegion region) {
    // The version moves even when the clipped region turns out empty.
    ++version_;
    const int x0 = std::clamp(region.x, 0, width_), x1 = std::clamp(region.x + region.width, x0, width_);
    const int y0 = std::clamp(region.y, 0, height_), y1 = std::clamp(region.y + region.height, y0, height_);
    lastChange_ = {x0, y0, x1 - x0, y1 - y0};
}

Color Texture::GetPixel(int x, int y) const {
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(bytesPerPixel());
    if (format_ == TextureFormat::Alpha8) return Color::FromBytes(255, 255, 255, pixels_[i]);
    return Color::FromBytes(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

}  // namespace wl
