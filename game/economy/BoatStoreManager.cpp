/*
 * Enabling starts a routine that waits for the frame's end, stops if the store was hidden
 * meanwhile, and otherwise refreshes the offers found.
 */
#include "game/economy/BoatStoreManager.h"

#include "engine/core/Engine.h"
#include "game/economy/BoatTransactionView.h"

namespace wl {

void BoatStoreManager::OnEnable() { StartRoutine(UpdateUI()); }

Routine BoatStoreManager::UpdateUI() {
    co_await EndOfFrame{};
    if (!sceneObject().activeInHierarchy()) co_return;
    for (BoatTransactionView* offer : FindObjectsOfType<BoatTransactionView>()) offer->UpdateUI();
}

}  // namespace wl
