#include "game/economy/EconomyManager.h"

#include "kit/economy/Economy.h"
#include "kit/economy/Inventory.h"
#include "kit/economy/Wallet.h"

namespace wl {

void EconomyManager::ResetStatics() {}

bool EconomyManager::isInit() { return economy::Economy::IsInitialised(); }

bool EconomyManager::IsItemOwned(std::string_view item) {
    return isInit() && economy::Economy::inventory().CountOf(item) > 0;
}

bool EconomyManager::AddBalance(std::string_view currency, std::int64_t amount) {
    return isInit() && economy::Economy::wallet().AddBalance(currency, amount);
}

std::int64_t EconomyManager::GetBalance(std::string_view currency) {
    return isInit() ? economy::Economy::wallet().GetBalance(currency) : 0;
}

void EconomyManager::Save() {
    if (isInit()) (void)economy::Economy::Save();
}

}  // namespace wl
