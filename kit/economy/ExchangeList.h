#pragma once
// Everything a transaction takes, or everything it gives: currency amounts and
// item counts, in catalog order.
#include <vector>

#include "kit/economy/Exchange.h"

namespace wl::economy {

struct ExchangeList {
    std::vector<Exchange> currencies;
    std::vector<Exchange> items;

    friend bool operator==(const ExchangeList&, const ExchangeList&) = default;
};

}  // namespace wl::economy
