#pragma once
// Scene-wide look: distance fog over the sea and the ambient light colour.
#include "engine/base/Statics.h"
#include "engine/math/Color.h"

namespace wl {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Exponential;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.0f;  // linear mode
    static inline float fogEndDistance = 300.0f;  // linear mode
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

    WL_STATICS_RESET(RenderSettings);
};

}  // namespace wl
