#pragma once
// Removes its object once its box lies wholly beyond the left or the right
// edge of the play field, for objects that can drift out sideways. Passive
// unless a build switches ENABLED on; this game never does.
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
