#pragma once
// The player's whole persistent economy: balances, owned items and the next
// item id. This is what the data layer saves and loads.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/economy/InventoryItem.h"

namespace wl::economy {

class Catalog;

struct EconomyState {
    std::map<std::string, std::int64_t, std::less<>> balances;
    std::vector<InventoryItem> items;
    std::uint64_t nextItemId = 1;

    // What the save holds that this version's catalog does not know (a later
    // version's currencies and items), as the JSON text it was read from. It
    // is written back unchanged with every save, so a player who goes back to
    // the newer version finds it again.
    std::map<std::string, std::string, std::less<>> unknownBalances;
    std::vector<std::string> unknownItems;

    // A new player's state: every currency at its initial balance and the
    // catalog's initial inventory, ids from 1.
    static EconomyState Initial(const Catalog& catalog);

    friend bool operator==(const EconomyState&, const EconomyState&) = default;
};

}  // namespace wl::economy
