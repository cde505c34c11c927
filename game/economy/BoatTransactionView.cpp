#include "game/economy/BoatTransactionView.h"

#include "engine/base/Log.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/StoreItemView.h"
#include "game/services/AnalyticsManager.h"

namespace wl {

void BoatTransactionView::OnCreate() { view = GetComponent<StoreItemView>(); }

void BoatTransactionView::OnStart() {
    if (view) origItemColor = view->itemColor;
}

void BoatTransactionView::OnEnable() {
    EconomyManager::OnUpdateBoatDatabase.Add(this, &BoatTransactionView::UpdateUI);
    EconomyManager::OnBalanceChanged.Add(this, &BoatTransactionView::OnBalanceChanged);
}

void BoatTransactionView::OnDisable() {
    EconomyManager::OnUpdateBoatDatabase.Remove(this, &BoatTransactionView::UpdateUI);
    EconomyManager::OnBalanceChanged.Remove(this, &BoatTransactionView::OnBalanceChanged);
}

void BoatTransactionView::OnBalanceChanged(const std::string&, std::int64_t, std::int64_t) { UpdateUI(); }

void BoatTransactionView::UpdateUI() {
    if (!EconomyManager::isInit() || !view) return;
    const auto* transaction = view->transaction();
    const bool owned = transaction && !transaction->rewards.items.empty() &&
                       EconomyManager::IsItemOwned(transaction->rewards.items.back().key);
    view->interactable = !owned;
    view->noPriceText = view->noPriceText == "FREE" ? "FREE!" : "FREE";
    if (owned) sceneObject().SetActive(false);
    else StartRoutine(UpdateColor());
}

Routine BoatTransactionView::UpdateColor() {
    co_await EndOfFrame{};
    if (!view || !view->transaction()) {
        Log::Warning("view in boat transaction was null (" + name() + ")");
        co_await NextFrame{};
        if (!view || !view->transaction()) co_return;
    }
    view->itemColor = view->IsAvailableToPurchase() ? origItemColor : disabledColor;
    view->SetEnabled(false);
    view->SetEnabled(true);
}

void BoatTransactionView::OnGraphicClick() { AnalyticsManager::LogUI("boatTransactionGraphic", DesignEventType::Clicked); }

}  // namespace wl
