/*
 * Passes the animator one random offset at start.
 */
#include "game/scenery/RandomAnimOffset.h"

#include "engine/anim/Animator.h"

namespace wl {

// Reseeding makes the sequence of offsets repeat.
void RandomAnimOffset::ResetStatics() { stream_.InitState(RandomStream::DEFAULT_SEED); }

void RandomAnimOffset::OnStart() {
    if (anim) anim->SetFloat(OFFSET_PARAMETER, stream_.Range(0.0f, 1.0f));
}

}  // namespace wl
