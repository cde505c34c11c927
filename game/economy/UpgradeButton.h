#pragma once
// A purchase button of the game's own for an upgrade level: it begins its
// transaction through the economy itself and waits for the outcome; the
// upgrade rows react to the economy's success event, a failure is logged.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Button;

namespace economy {
class PurchaseButton;
struct TransactionDefinition;
}  // namespace economy

class UpgradeButton : public Component {
public:
    const economy::TransactionDefinition* transaction = nullptr;
    Ref<Button> button;
    Ref<economy::PurchaseButton> purchaseButton;

    void OnCreate() override;

    // Binds this object's purchase button to the transaction `key`; an unknown key logs an error.
    void SetTransactionKey(const std::string& key);
    void OnClick();
    void EnableButton();
    void DisableButton();

private:
    Routine InitiateTransaction(const economy::TransactionDefinition* transaction);
};

}  // namespace wl
