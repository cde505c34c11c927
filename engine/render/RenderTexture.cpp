/*
 * Describes an off-screen surface whose sides are at least one pixel and whose version counts real
 * size changes.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <utility>

#include "engine/render/Shader.h"

namespace wl {

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string n)
    : name(std::move(n)), width_(std::max(width, 1)), height_(std::max(height, 1)), depth_(depthBits) {}

// Shader keeps raw pointers to bound textures, so its entries for this one must go before the
// object does.
RenderTexture::~RenderTexture() { Shader::ForgetTexture(this); }

void RenderTexture::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Tested after clamping, so asking a 1 x 1 texture for 0 x 0 does not cost the backend a new
    // surface.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    ++version_;
}

}  // namespace wl
