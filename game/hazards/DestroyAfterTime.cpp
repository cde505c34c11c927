/*
 * Notes the game time in OnStart and destroys the whole object once `time` seconds have passed.
 */
#include "game/hazards/DestroyAfterTime.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace wl {

void DestroyAfterTime::OnStart() { start = Time::time; }

void DestroyAfterTime::OnUpdate() {
    if (Time::time > start + time) Destroy(sceneObject());
}

}  // namespace wl
