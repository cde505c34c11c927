#pragma once
// A purchase or a grant the shop offers: its costs are taken and its rewards
// given together, or not at all.
#include "kit/economy/CatalogEntry.h"
#include "kit/economy/ExchangeList.h"

namespace wl::economy {

struct TransactionDefinition : CatalogEntry {
    ExchangeList costs;
    ExchangeList rewards;
};

}  // namespace wl::economy
