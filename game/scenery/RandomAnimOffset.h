#pragma once
// Starts an animator at a random point of its cycle (the "Offset" value),
// so copies of one animated object don't move in step.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/RandomStream.h"

namespace wl {

class Animator;

class RandomAnimOffset : public Component {
public:
    WL_STATICS_RESET(RandomAnimOffset);

    static constexpr const char* OFFSET_PARAMETER = "Offset";

    Ref<Animator> anim;

    void OnStart() override;

private:
    // A stream of its own: where an idle loop starts is only looks, and must not
    // move the spawns and pickups that a run's seed lays out.
    static inline RandomStream stream_{};
};

}  // namespace wl
