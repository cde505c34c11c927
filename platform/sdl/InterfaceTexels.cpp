/*
 * Decides whether the texels a quad can sample are all opaque, or all opaque white, by scanning
 * the texture's pixels. Of first rejects quads whose sampling cannot be reduced to a plain texel
 * rectangle, then turns the uv range into that rectangle and looks it up among earlier answers.
 * Only a miss reaches Read, which does the scan, and its result is remembered even when it is
 * Mixed.
 */
#include "platform/sdl/InterfaceTexels.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Texture.h"

namespace wl {

namespace {

// A texel index as the sampler wraps it.
int Wrap(int i, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
    // The remainder keeps the sign of i, so with size 8 an index of -1 gives -1 and is moved to 7.
    const int m = i % size;
    return m < 0 ? m + size : m;
}

}  // namespace

std::size_t InterfaceTexels::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.texture);
    for (int v : {k.version, k.x0, k.y0, k.x1, k.y1}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

TexelFill InterfaceTexels::Of(const Texture& texture, const UiQuad& quad) {
    if (!texture.hasPixels() || texture.width() <= 0 || texture.height() <= 0) return TexelFill::Mixed;
    const UiVertex& bl = quad.v[0];
    const UiVertex& tl = quad.v[1];
    const UiVertex& tr = quad.v[2];
    const UiVertex& br = quad.v[3];
    // Square on the screen, with the texture square on the quad.
    if (bl.position.x != tl.position.x || br.position.x != tr.position.x || bl.position.y != br.position.y ||
        tl.position.y != tr.position.y)
        return TexelFill::Mixed;
    if (bl.uv.x != tl.uv.x || br.uv.x != tr.uv.x || bl.uv.y != br.uv.y || tl.uv.y != tr.uv.y)
        return TexelFill::Mixed;
    const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    // Taking the smaller and larger end lets mirrored quads, whose uv runs backwards, through the
    // same tests.
    const float uMin = std::min(bl.uv.x, br.uv.x), uMax = std::max(bl.uv.x, br.uv.x);
    const float vMin = std::min(bl.uv.y, tl.uv.y), vMax = std::max(bl.uv.y, tl.uv.y);
    // Minified quads blend in smaller mip levels, whose texels reach further.
    if ((uMax - uMin) * w > std::abs(br.position.x - bl.position.x) ||
        (vMax - vMin) * h > std::abs(tl.position.y - bl.position.y))
        return TexelFill::Mixed;
    // Bounds the coordinates before the casts to int below, since converting an out-of-range float
    // is undefined.
    if (!std::isfinite(uMin + uMax + vMin + vMax) || std::abs(uMin) > 64 || std::abs(uMax) > 64 ||
        std::abs(vMin) > 64 || std::abs(vMax) > 64)
        return TexelFill::Mixed;
    // Bilinear filtering reads the texel either side of each sample point.
    Key k{&texture, texture.version(), static_cast<int>(std::floor(uMin * w - 0.5f)),
          static_cast<int>(std::floor(vMin * h - 0.5f)), static_cast<int>(std::floor(uMax * w - 0.5f)) + 1,
          static_cast<int>(std::floor(vMax * h - 0.5f)) + 1};
    // Both ends are inclusive, hence the + 1. On a texture 8 texels wide, u from 0.25 to 0.5 gives
    // x0 = 1 and x1 = 4, so four columns.
    const auto area = static_cast<std::size_t>(k.x1 - k.x0 + 1) * static_cast<std::size_t>(k.y1 - k.y0 + 1);
    if (area > MAX_TEXELS) return TexelFill::Mixed;
    if (auto it = remembered_.find(k); it != remembered_.end()) return it->second;
    // Everything is dropped at once when full; that costs only fresh reads, as each answer can be
    // worked out again from the pixels.
    if (remembered_.size() >= MAX_REMEMBERED) remembered_.clear();
    const TexelFill fill = Read(texture, k);
    remembered_.emplace(k, fill);
    return fill;
}

TexelFill InterfaceTexels::Read(const Texture& texture, const Key& k) {
    if (texture.format() != TextureFormat::Rgba8) return TexelFill::Mixed;
    const std::vector<std::uint8_t>& p = texture.pixels();
    bool white = true;
    for (int y = k.y0; y <= k.y1; ++y) {
        const int row = Wrap(y, texture.height(), texture.wrapMode);
        for (int x = k.x0; x <= k.x1; ++x) {
            const int col = Wrap(x, texture.width(), texture.wrapMode);
            const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(texture.width()) +
                                   static_cast<std::size_t>(col)) * 4;
            // One texel that is not fully opaque settles the answer. A coloured one does not, so
            // the scan goes on after white turns false.
            if (p[i + 3] != 255) return TexelFill::Mixed;
            white = white && p[i] == 255 && p[i + 1] == 255 && p[i + 2] == 255;
        }
    }
    return white ? TexelFill::OpaqueWhite : TexelFill::Opaque;
}

}  // namespace wl
