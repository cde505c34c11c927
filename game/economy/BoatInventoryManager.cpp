/*
 * Shows the owned boats as a grid that is thrown away and instantiated anew on each refresh. The
 * first component created claims Instance, and the static DoUpdate, subscribed to the boat
 * database event between enable and disable, forwards to it. Enabling and starting both rebuild
 * directly, so the grid fills without waiting for an event.
 */
#include "game/economy/BoatInventoryManager.h"

#include "engine/core/Engine.h"
#include "game/economy/BoatItem.h"
#include "game/economy/EconomyManager.h"
#include "kit/economy/Economy.h"
#include "kit/economy/InventoryItemWidget.h"

namespace wl {

void BoatInventoryManager::ResetStatics() { Instance = nullptr; }

void BoatInventoryManager::DoUpdate() {
    if (Instance) Instance->InternalUpdate();
}

void BoatInventoryManager::InternalUpdate() {
    if (!EconomyManager::isInit()) EconomyManager::Initialize();
    // Initialising can raise the boat database event and so run a nested rebuild. Clearing after
    // that call drops the nested entries, which would otherwise appear twice.
    for (Ref<SceneObject>& entry : entries)
        if (entry) Destroy(*entry);
    entries.clear();
    if (!EconomyManager::isInit() || !inventoryItemTemplate) return;
    for (const economy::ItemDefinition* boat : economy::Economy::catalog().ItemsWithTag(EconomyManager::TAG_BOAT)) {
        if (!EconomyManager::IsItemOwned(boat->key)) continue;
        SceneObject& entry = Instantiate(*inventoryItemTemplate, gridParent);
        entries.emplace_back(&entry);
        // The entry's parts may sit below its root (its tile and marks stay out of the boat's tint).
        if (auto* widget = entry.GetComponentInChildren<economy::InventoryItemWidget>(true))
            widget->SetDefinitionKey(boat->key);
        // Init copies the key from the widget, so it has to follow SetDefinitionKey.
        if (auto* item = entry.GetComponentInChildren<BoatItem>(true)) {
            item->Init();
            item->UpdateUI();
        }
    }
}

void BoatInventoryManager::OnCreate() {
    if (Instance && Instance != this) Destroy(sceneObject());
    else Instance = this;
}

void BoatInventoryManager::OnEnable() {
    EconomyManager::OnUpdateBoatDatabase.Add(&BoatInventoryManager::DoUpdate);
    InternalUpdate();
}

void BoatInventoryManager::OnStart() { InternalUpdate(); }

void BoatInventoryManager::OnDisable() { EconomyManager::OnUpdateBoatDatabase.Remove(&BoatInventoryManager::DoUpdate); }

void BoatInventoryManager::OnDestroy() {
    // A duplicate destroyed from OnCreate must leave the live list registered.
    if (Instance == this) Instance = nullptr;
}

}  // namespace wl
