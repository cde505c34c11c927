#pragma once
// One store offer as data: its transaction, the price line, the text shown
// instead of a price for a free offer, the picture's colour, whether it can be
// pressed, and the purchase that the offer's button begins. The interface
// widgets draw it later; the game logic only reads and writes these values.
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "kit/economy/TransactionDefinition.h"

namespace wl {

class StoreItemView : public Component {
public:
    std::string transactionKey;
    std::string noPriceText = "FREE";
    Color itemColor{1, 1, 1, 1};
    bool interactable = true;

    // Null while the economy is not initialised or the key is unknown.
    const economy::TransactionDefinition* transaction() const;
    // "250 Coins" for the first cost currency, the no-price text when it costs nothing.
    std::string PriceText() const;
    // The player can pay every cost.
    bool IsAvailableToPurchase() const;

    // The purchase button: begins the transaction and reports its outcome.
    void Purchase();

    Event<const economy::TransactionDefinition&> onPurchaseSucceeded;
    Event<const economy::TransactionDefinition&, const std::string&> onPurchaseFailed;
};

}  // namespace wl
