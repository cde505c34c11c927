#pragma once
// Receives the outcome of every store purchase: a bought boat becomes the
// chosen boat, a bought currency pack is confirmed, and the economy is
// refreshed and saved.
#include <string>

#include "engine/core/Component.h"
#include "kit/economy/TransactionDefinition.h"

namespace wl {

class StoreItemView;

class StoreManager : public Component {
public:
    void OnTransactionSucceed(const economy::TransactionDefinition& transaction);
    void OnTransactionFail(const economy::TransactionDefinition& transaction, const std::string& error);

    // Wires an offer's purchase outcomes to this store.
    void Connect(StoreItemView& offer);
};

}  // namespace wl
