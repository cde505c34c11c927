#pragma once
// Starts an animator at a random point of its cycle (the "Offset" value),
// so copies of one animated object don't move in step.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Animator;

class RandomAnimOffset : public Component {
public:
    static constexpr const char* OFFSET_PARAMETER = "Offset";

    Ref<Animator> anim;

    void OnStart() override;
};

}  // namespace wl
