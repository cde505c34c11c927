/*
 * Places a copy of the chosen boat under this object at its position and rotation, so it moves
 * with the rig; with no choice, nothing spawns.
 */
#include "game/player/PlayerBoat.h"

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "game/economy/PlayerTemplateManager.h"

namespace wl {

void PlayerBoat::SpawnBoat() {
    if (!PlayerTemplateManager::current) return;
    current = &Instantiate(*PlayerTemplateManager::current, transform().position(), transform().rotation(), &transform());
}

void PlayerBoat::Change() {
    if (current) Destroy(*current);
    SpawnBoat();
}

}  // namespace wl
