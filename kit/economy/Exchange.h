#pragma once
// One line of a price or a prize: an amount of a currency or a count of an item.
#include <cstdint>
#include <string>

namespace wl::economy {

struct Exchange {
    std::string key;
    std::int64_t amount = 0;

    friend bool operator==(const Exchange&, const Exchange&) = default;
};

}  // namespace wl::economy
