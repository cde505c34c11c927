#pragma once
// Removes its object once its box lies wholly beyond the left or the right
// edge of the play field. Off unless a build switches ENABLED on: the game
// keeps sideways drifters, which come back into view with their sway.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class BoxCollider;

class DeleteOffScreenX : public Component {
public:
    static inline bool ENABLED = false;

    Ref<BoxCollider> box;

    void OnCreate() override;
    void OnUpdate() override;

    WL_STATICS_RESET(DeleteOffScreenX);
};

}  // namespace wl
