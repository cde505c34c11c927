#pragma once
// Marks the world-space canvas that holds the floating pickup texts.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class WorldCanvas : public Component {
public:
    static inline WorldCanvas* Instance = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    WL_STATICS_RESET(WorldCanvas);
};

}  // namespace wl
