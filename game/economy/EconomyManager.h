#pragma once
// The game's economy service over the economy framework: ownership checks,
// balance changes from the run, and saving. Every call is safe before the
// framework is initialised (it then changes nothing).
#include <cstdint>
#include <string_view>

#include "engine/base/Statics.h"

namespace wl {

class EconomyManager {
public:
    static bool isInit();
    static bool IsItemOwned(std::string_view item);
    static bool AddBalance(std::string_view currency, std::int64_t amount);
    static std::int64_t GetBalance(std::string_view currency);
    static void Save();

    WL_STATICS_RESET(EconomyManager);
};

}  // namespace wl
