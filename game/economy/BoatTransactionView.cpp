/*
 * Decides from the inventory and wallet whether an offer is shown and in which colour. OnCreate
 * finds the store item, OnStart keeps the picture's authored colour, and while enabled both
 * economy events lead to UpdateUI. An owned offer is deactivated; for others UpdateColor sets the
 * tint at the end of the frame.
 */
#include "game/economy/BoatTransactionView.h"

#include "engine/base/Log.h"
#include "game/economy/EconomyManager.h"
#include "engine/ui/Image.h"
#include "kit/economy/PurchaseButton.h"
#include "kit/economy/StoreItem.h"
#include "game/services/AnalyticsManager.h"

namespace wl {

void BoatTransactionView::OnCreate() { view = GetComponent<economy::StoreItem>(); }

void BoatTransactionView::OnStart() {
    if (view && view->itemImage()) origItemColor = view->itemImage()->color();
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
    // Ownership is judged by the last reward item. An offer that rewards no items, such as one for
    // currency alone, counts as not owned and stays visible.
    const bool owned = transaction && !transaction->rewards.items.empty() &&
                       EconomyManager::IsItemOwned(transaction->rewards.items.back().key);
    view->SetInteractable(!owned);
    // The text flips between two forms, so the value handed to the widget differs from the one it
    // held.
    view->SetNoPriceText(view->noPriceText() == "FREE" ? "FREE!" : "FREE");
    if (owned) sceneObject().SetActive(false);
    else StartRoutine(UpdateColor());
}

Routine BoatTransactionView::UpdateColor() {
    co_await EndOfFrame{};
    // The widgets are looked up anew on each call, so the second test can find parts that appeared
    // during the extra frame.
    const auto complete = [this] { return view && view->purchaseButton() && view->itemImage(); };
    if (!complete()) {
        Log::Warning("view in boat transaction was null (" + name() + ")");
        co_await NextFrame{};
        if (!complete()) co_return;
    }
    view->itemImage()->SetColor(view->purchaseButton()->IsAvailableToPurchase() ? origItemColor : disabledColor);
    view->SetEnabled(false);
    view->SetEnabled(true);
}

void BoatTransactionView::OnGraphicClick() { AnalyticsManager::LogUI("boatTransactionGraphic", DesignEventType::Clicked); }

}  // namespace wl
