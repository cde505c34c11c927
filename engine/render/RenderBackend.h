#pragma once
// What the game may ask of the drawing backend outside the frame: draw one
// camera at once into its render texture, and read the picture back (the
// boats' pictures, taken once at start). The window backend provides it
// while it lives; headless play has none, so nothing is drawn there.
#include <cstdint>
#include <vector>

#include "engine/base/Statics.h"

namespace wl {

class Camera;
class RenderTexture;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Draws `camera` into its target texture now, enabled or not, with the
    // scene's sun and ambient light; false without a target or when the
    // surface cannot be made.
    virtual bool DrawCameraNow(Camera& camera) = 0;
    // The texture's last picture as RGBA, rows bottom to top; empty when it
    // was never drawn.
    virtual std::vector<std::uint8_t> ReadPixels(RenderTexture& texture) = 0;

    // Null when nothing draws (headless).
    static RenderBackend* current() { return current_; }
    // Not owned: a backend sets itself when it can draw and clears itself when it goes.
    static void SetCurrent(RenderBackend* backend) { current_ = backend; }

    WL_STATICS_RESET(RenderBackend);

private:
    static inline RenderBackend* current_ = nullptr;
};

}  // namespace wl
