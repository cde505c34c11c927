/*
 * Ties a UI button to one catalog transaction, looked up by key at each use rather than cached.
 * Enabling subscribes to clicks and wallet changes, and disabling removes both. A click runs
 * Purchase, which begins the transaction and raises one of two outcome events; a balance change
 * runs Refresh, which recolours the picture.
 */
#include "kit/economy/PurchaseButton.h"

#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "kit/economy/Economy.h"

namespace wl::economy {

const TransactionDefinition* PurchaseButton::transaction() const {
    if (!Economy::IsInitialised()) return nullptr;
    return Economy::catalog().FindTransaction(transactionKey);
}

bool PurchaseButton::IsAvailableToPurchase() const {
    const TransactionDefinition* t = transaction();
    if (!t) return false;
    // A balance equal to the cost is enough, and a transaction without costs passes both loops.
    for (const Exchange& cost : t->costs.currencies)
        if (Economy::wallet().GetBalance(cost.key) < cost.amount) return false;
    for (const Exchange& cost : t->costs.items)
        if (static_cast<std::int64_t>(Economy::inventory().CountOf(cost.key)) < cost.amount) return false;
    return true;
}

void PurchaseButton::Purchase() {
    const TransactionDefinition* t = transaction();
    if (!t) {
        TransactionDefinition unknown;
        unknown.key = transactionKey;
        onPurchaseFailed.Raise(unknown, Economy::IsInitialised()
                                            ? "unknown transaction \"" + transactionKey + "\""
                                            : std::string("economy is not initialised"));
        return;
    }
    // A copy: a listener may initialise the economy again, which frees the catalog entry.
    const TransactionDefinition bought = *t;
    // The outcome is read straight after this call with no waiting, which relies on it being
    // settled on return.
    const Deferred<TransactionResult> outcome = Economy::BeginTransaction(bought);
    if (outcome.isFulfilled()) onPurchaseSucceeded.Raise(bought);
    else onPurchaseFailed.Raise(bought, outcome.error());
}

void PurchaseButton::OnCreate() {
    Button* own = GetComponent<Button>();
    button_ = own ? own : &sceneObject().AddComponent<Button>();
}

void PurchaseButton::Refresh() {
    // Stored before the picture is looked for, so showsAffordable() is updated even without a
    // graphic to colour.
    showsAffordable_ = IsAvailableToPurchase();
    if (Button* b = button_.get())
        if (Graphic* picture = b->targetGraphic()) picture->SetColor(showsAffordable_ ? affordableColor : unaffordableColor);
}

void PurchaseButton::OnBalanceChanged(const std::string&, std::int64_t, std::int64_t) { Refresh(); }

void PurchaseButton::OnEnable() {
    if (button_) button_->onClick.Add(this, &PurchaseButton::Purchase);
    Economy::onBalanceChanged.Add(this, &PurchaseButton::OnBalanceChanged);
    // Balance changes were not heard while disabled, so the colour is brought up to date here.
    Refresh();
}

void PurchaseButton::OnDisable() {
    if (button_) button_->onClick.Remove(this, &PurchaseButton::Purchase);
    Economy::onBalanceChanged.Remove(this, &PurchaseButton::OnBalanceChanged);
}

}  // namespace wl::economy
