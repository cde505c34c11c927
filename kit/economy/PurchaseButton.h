#pragma once
// The button of a store offer: a click begins the offer's transaction through
// the economy and reports the outcome to whoever listens (the game's store).
// The framework checks the price and takes it, or changes nothing.
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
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
    Ref<Button> button_;
};

}  // namespace wl::economy
