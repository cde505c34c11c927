/*
 * Keeps a single registered canvas: a second one destroys its own object, and only the registered
 * one clears the shared pointers when destroyed.
 */
#include "game/scenery/WorldCanvas.h"

#include "engine/core/Engine.h"
#include "game/hazards/Pickup.h"

namespace wl {

void WorldCanvas::ResetStatics() { Instance = nullptr; }

void WorldCanvas::OnCreate() {
    if (Instance && Instance != this)
        Destroy(sceneObject());
    else
        Instance = this;
}

void WorldCanvas::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    PickupCoin::canvas = nullptr;
}

}  // namespace wl
