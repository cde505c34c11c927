#pragma once
// What a finished transaction did: the costs taken and rewards given as listed,
// and the exact inventory items it removed and created.
#include <string>
#include <vector>

#include "kit/economy/ExchangeList.h"
#include "kit/economy/InventoryItem.h"

namespace wl::economy {

struct TransactionResult {
    std::string transactionKey;
    ExchangeList costs;
    ExchangeList rewards;
    std::vector<InventoryItem> itemsRemoved;
    std::vector<InventoryItem> itemsAdded;
};

}  // namespace wl::economy
