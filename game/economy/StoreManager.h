#pragma once
// Receives the outcome of every store purchase: a bought boat becomes the
// chosen boat, a bought currency pack is confirmed, and the economy is
// refreshed and saved. A purchase that fails tells the player why in a popup.
#include <string>
#include <utility>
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

    // Why `transaction` was not bought, for the player: the price and the
    // balance short of it, or the economy's own reason. Title, then text.
    static std::pair<std::string, std::string> Explain(const economy::TransactionDefinition& transaction,
                                                       const std::string& error);
    // Shows Explain's words in a popup (none without a popup manager).
    static void TellPlayer(const economy::TransactionDefinition& transaction, const std::string& error);
    // Logs `line` about a failed purchase and tells the player why: too
    // little money is information (the player only has to earn more), any
    // other reason an error.
    static void Refused(const std::string& line, const economy::TransactionDefinition& transaction,
                        const std::string& error);

private:
    // Dropped with the store, so an offer outliving it reports to no one.
    std::vector<ScopedConnection> connections_;
};

}  // namespace wl
