/*
 * Writes sprites into one texture, left to right along a shelf, and starts a new shelf when the
 * current one has no room. The cursor and the shelf height carry over between Add calls, and space
 * once taken is not given back. The sprite returned points at the atlas's own texture, so the
 * atlas must outlive it.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>

namespace wl {

SpriteAtlas::SpriteAtlas(int width, int height, std::string name)
    : texture_(std::make_unique<Texture>(width, height, std::move(name))) {
    texture_->wrapMode = TextureWrapMode::Clamp;
}

bool SpriteAtlas::Add(std::string name, int width, int height, const std::function<Color(int, int)>& pixel,
                      Vector4 border, Sprite& out) {
    const int w = texture_->width(), h = texture_->height();
    // Padding is needed on both sides: with PADDING 2, an atlas 256 wide takes sprites up to 252.
    if (width <= 0 || height <= 0 || width + 2 * PADDING > w) return false;
    if (cursorX_ + width + PADDING > w) {
        cursorX_ = PADDING;
        // The next shelf clears the tallest sprite of this one: from y 2 with a height of 30 it
        // starts at 34.
        cursorY_ += shelfHeight_ + PADDING;
        shelfHeight_ = 0;
    }
    if (cursorY_ + height + PADDING > h) return false;
    const int x0 = cursorX_, y0 = cursorY_;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color c = pixel(x, y);
            if (c.a > 0) texture_->SetPixel(x0 + x, y0 + y, c);
        }
    // The edge texels again, one texel out: a sprite stretched or sliced is
    // filtered against its own edge, not against the clear padding, so a
    // square sprite stays solid to its last pixel.
    for (int y = -1; y <= height; ++y)
        for (int x = -1; x <= width; ++x) {
            if (x >= 0 && x < width && y >= 0 && y < height) continue;
            // Clamping finds the nearest sprite texel, so the corner at (-1, -1) copies (0, 0).
            const Color c = texture_->GetPixel(x0 + std::clamp(x, 0, width - 1), y0 + std::clamp(y, 0, height - 1));
            if (c.a > 0) texture_->SetPixel(x0 + x, y0 + y, c);
        }
    cursorX_ += width + PADDING;
    shelfHeight_ = std::max(shelfHeight_, height);
    texture_->Apply();

    out = {};
    out.name = std::move(name);
    out.texture = texture_.get();
    out.pixelRect = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(width),
                     static_cast<float>(height)};
    out.border = border;
    // The coordinates cover the sprite alone, without the repeated edge.
    out.uvMin = {static_cast<float>(x0) / w, static_cast<float>(y0) / h};
    out.uvMax = {static_cast<float>(x0 + width) / w, static_cast<float>(y0 + height) / h};
    return true;
}

}  // namespace wl
