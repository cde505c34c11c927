#pragma once
// The drawable surface the backend reports: size in pixels and density.
#include "engine/base/Statics.h"

namespace wl {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    static constexpr float DEFAULT_DPI = 160.0f;

    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    // Called by backends when the window or surface changes. Sizes below one
    // pixel are raised to one so aspect ratios stay finite.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi) { dpi_ = dpi; }

    WL_STATICS_RESET(Screen);

private:
    static inline int width_ = DEFAULT_WIDTH;
    static inline int height_ = DEFAULT_HEIGHT;
    static inline float dpi_ = DEFAULT_DPI;
};

}  // namespace wl
