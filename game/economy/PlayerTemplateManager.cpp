/*
 * Turns a boat key into a model template and puts it on the water. SetCurrent records the key,
 * SwitchTemplate checks it against EconomyManager's catalog and loads the template, and the
 * spawned boats are then told to change. The choice is static state, so the catalog must be loaded
 * before the stored choice is applied, or no key resolves.
 */
#include "game/economy/PlayerTemplateManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/economy/EconomyManager.h"
#include "game/player/PlayerBoat.h"
#include "game/services/AnalyticsManager.h"

namespace wl {

void PlayerTemplateManager::ResetStatics() {
    Instance = nullptr;
    current = nullptr;
    currentKey = DEFAULT_BOAT;
    OnBoatChanged.Clear();
}

bool PlayerTemplateManager::SetCurrent(const std::string& key) {
    std::string chosen = key;
    if (chosen.empty()) {
        chosen = DEFAULT_BOAT;
    } else {
        Prefs::SetString(PREF_CURRENT_BOAT, chosen);
        Prefs::Save();
    }
    currentKey = chosen;
    const bool resolved = SwitchTemplate();
    // Raised even when the key did not resolve, so listeners can't take the event as proof of a
    // new model.
    OnBoatChanged.Raise();
    AnalyticsManager::LogUI("currentBoat_" + chosen, DesignEventType::Choice);
    return resolved;
}

void PlayerTemplateManager::ApplyStoredChoice() {
    const Template* before = current;
    // Cleared so that the check after SetCurrent is meaningful: an unknown key leaves this pointer
    // alone, and an old template would pass for success.
    current = nullptr;
    SetCurrent(Prefs::GetString(PREF_CURRENT_BOAT));
    if (current) return;
    // An unknown or model-less stored boat: the last model, or the raft on a fresh start.
    current = before;
    // Passing the raft by name, not as "", also writes it to the preferences over the key that
    // gave no model.
    if (!current) SetCurrent(DEFAULT_BOAT);
}

bool PlayerTemplateManager::SwitchTemplate() {
    const auto& catalog = EconomyManager::catalog;
    const economy::ItemDefinition* definition = catalog ? catalog->FindItem(currentKey) : nullptr;
    if (!definition) {
        Log::Error("Definition was null");
        return false;
    }
    // Unlike an unknown key, an item without a model asset drops the current template.
    if (!definition->AssetDetail(TEMPLATE_ASSET_STRING)) {
        current = nullptr;
        return false;
    }
    const Template* model = Resources::Load(std::string(MODEL_FOLDER) + "/" + currentKey);
    if (!model) {
        // A boat whose model is not made yet sails as the raft, and stays the player's choice.
        Log::Warning("No boat model " + std::string(MODEL_FOLDER) + "/" + currentKey + "; showing the raft");
        model = Resources::Load(std::string(MODEL_FOLDER) + "/" + DEFAULT_BOAT);
        if (!model) return false;
    }
    current = model;
    ChangeSpawnedBoat();
    return true;
}

bool PlayerTemplateManager::IsBoatSpawned() {
    return Engine::Exists() && FindObjectOfType<PlayerBoat>() != nullptr;
}

void PlayerTemplateManager::ChangeSpawnedBoat() {
    if (!Engine::Exists()) return;
    for (PlayerBoat* boat : FindObjectsOfType<PlayerBoat>()) boat->Change();
}

void PlayerTemplateManager::OnCreate() {
    if (Instance && Instance != this) Destroy(sceneObject());
    else Instance = this;
    ApplyStoredChoice();
}

void PlayerTemplateManager::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the instance that stays.
    if (Instance == this) Instance = nullptr;
}

}  // namespace wl
