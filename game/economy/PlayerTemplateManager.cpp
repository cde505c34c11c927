#include "game/economy/PlayerTemplateManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/player/PlayerBoat.h"

namespace wl {

void PlayerTemplateManager::ResetStatics() {
    current = nullptr;
    currentKey = DEFAULT_BOAT;
    OnBoatChanged.Clear();
}

bool PlayerTemplateManager::SetCurrent(const std::string& key) {
    const Template* model = Resources::Load(std::string(MODEL_FOLDER) + "/" + key);
    if (!model) return false;
    current = model;
    currentKey = key;
    OnBoatChanged.Raise();
    ChangeSpawnedBoat();
    return true;
}

void PlayerTemplateManager::ChangeSpawnedBoat() {
    if (!Engine::Exists()) return;
    for (PlayerBoat* boat : FindObjectsOfType<PlayerBoat>()) boat->Change();
}

}  // namespace wl
