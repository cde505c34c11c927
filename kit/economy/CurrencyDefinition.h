#pragma once
// A currency of the game (coins, gems): what a new player starts with and the
// most a wallet may hold.
#include <cstdint>
#include <optional>
#include <string>

namespace wl::economy {

struct CurrencyDefinition {
    std::string key;
    std::string name;
    std::int64_t initialBalance = 0;
    std::optional<std::int64_t> maxBalance;
};

}  // namespace wl::economy
