#include "game/scenery/RandomAnimOffset.h"

#include "engine/anim/Animator.h"
#include "engine/math/Random.h"

namespace wl {

void RandomAnimOffset::OnStart() {
    if (anim) anim->SetFloat(OFFSET_PARAMETER, Random::Range(0.0f, 1.0f));
}

}  // namespace wl
