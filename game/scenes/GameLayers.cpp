/*
 * Ties the layer numbers to names; masks requested by name depend on this having run and on the
 * exact spelling.
 */
#include "game/scenes/GameLayers.h"

#include "engine/physics/LayerMask.h"

namespace wl {

void GameLayers::Register() {
    LayerMask::SetLayerName(HAZARDS, "Hazards");
    LayerMask::SetLayerName(PICKUPS, "Pickups");
    LayerMask::SetLayerName(PLAYER, "Player");
    LayerMask::SetLayerName(RIPPLES, "Ripples");
    LayerMask::SetLayerName(PROJECTILES, "Projectiles");
}

}  // namespace wl
