/*
 * Builds a new player's state from the catalog; an initial inventory of just "raft" gives it id 1
 * and leaves nextItemId at 2.
 */
#include "kit/economy/EconomyState.h"

#include "kit/economy/Catalog.h"

namespace wl::economy {

EconomyState EconomyState::Initial(const Catalog& catalog) {
    EconomyState state;
    for (const auto& currency : catalog.currencies()) state.balances[currency.key] = currency.initialBalance;
    for (const auto& key : catalog.initialInventory()) state.items.push_back({state.nextItemId++, key});
    return state;
}

}  // namespace wl::economy
