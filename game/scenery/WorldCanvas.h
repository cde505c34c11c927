#pragma once
// Marks the world-space canvas that holds the floating pickup texts.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class WorldCanvas : public Component {
public:
    static inline WorldCanvas* Instance = nullptr;
    // World units per canvas unit: the canvas's scale, and the scale that
    // floating texts are built at so they keep their size when moved onto it.
    static constexpr float SCALE = 0.02f;

    void OnCreate() override;
    void OnDestroy() override;

    WL_STATICS_RESET(WorldCanvas);
};

}  // namespace wl
