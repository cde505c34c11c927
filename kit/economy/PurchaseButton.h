#pragma once
// The button of a store offer: a click begins the offer's transaction through
// the economy and reports the outcome to whoever listens (the game's store).
// The framework checks the price and takes it, or changes nothing. The
// button's picture shows whether the player can pay the price now, and
// follows the wallet; a press it cannot pay still goes through, so the store
// can say why it failed.
#include <cstdint>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "kit/economy/TransactionDefinition.h"

namespace wl {
class Button;
}

namespace wl::economy {

class PurchaseButton : public Component {
public:
    std::string transactionKey;

    // Null while the economy is not initialised or the key is unknown.
    const TransactionDefinition* transaction() const;
    // The player can pay every cost now.
    bool IsAvailableToPurchase() const;

    // The picture's colour while the price can be paid, and while it cannot.
    Color affordableColor{0.25f, 0.7f, 0.35f, 1};
    Color unaffordableColor{0.45f, 0.48f, 0.53f, 1};
    // What the picture shows since the last refresh.
    bool showsAffordable() const { return showsAffordable_; }
    // Recolours the picture for the current wallet and transaction.
    void Refresh();

    // What a click does; also callable from code.
    void Purchase();

    Button* button() const { return button_.get(); }

    Event<const TransactionDefinition&> onPurchaseSucceeded;
    // (transaction, error); an unknown key reports an empty transaction with that key.
    Event<const TransactionDefinition&, const std::string&> onPurchaseFailed;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBalanceChanged(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance);

    Ref<Button> button_;
    bool showsAffordable_ = false;
};

}  // namespace wl::economy
