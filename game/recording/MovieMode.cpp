/*
 * Refills the list from the scene each frame and destroys the whole object behind each pickup.
 */
#include "game/recording/MovieMode.h"

#include "engine/core/Engine.h"
#include "game/hazards/Pickup.h"

namespace wl {

void MovieMode::OnUpdate() {
    pickups.clear();
    for (Pickup* p : FindObjectsOfType<Pickup>()) {
        pickups.emplace_back(p);
        Destroy(p->sceneObject());
    }
}

}  // namespace wl
