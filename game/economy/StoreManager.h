#pragma once
// Receives the outcome of every store purchase: a bought boat becomes the
// chosen boat, a bought currency pack is confirmed, and the economy is
// refreshed and saved.
#include <string>
#include <vector>

#include "engine/base/Event.h"

#include "engine/core/Component.h"
#include "kit/economy/TransactionDefinition.h"

namespace wl {

}  // namespace wl

namespace wl::economy {
class StoreItem;
}

namespace wl {

class StoreManager : public Component {
public:
    void OnTransactionSucceed(const economy::TransactionDefinition& transaction);
    void OnTransactionFail(const economy::TransactionDefinition& transaction, const std::string& error);

    // Wires an offer's purchase button to this store.
    void Connect(economy::StoreItem& offer);

private:
    // Dropped with the store, so an offer outliving it reports to no one.
    std::vector<ScopedConnection> connections_;
};

}  // namespace wl
