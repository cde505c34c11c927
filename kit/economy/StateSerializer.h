#pragma once
// The economy save as JSON text. Equal states always give the same bytes
// (sorted keys, no spacing, items in inventory order), because the cloud copy
// is compared byte for byte:
//   {"balances":{"coins":120,"gems":3},"format":1,
//    "items":[{"definition":"raft","id":1}],"nextItemId":2}
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kit/economy/Catalog.h"
#include "kit/economy/EconomyState.h"

namespace wl::economy {

class StateSerializer {
public:
    static constexpr int FORMAT = 1;
    // A save with thousands of boats and upgrades is a few hundred kilobytes;
    // a file far beyond that is damage, refused before it costs memory.
    static constexpr std::size_t MAX_BYTES = 2 * 1024 * 1024;
    // Far more than the catalog has to sell or name (and within what one
    // parsed document may hold); a save never holds more, so one that does is damage.
    static constexpr std::size_t MAX_ITEMS = 5000;
    static constexpr std::size_t MAX_BALANCES = 500;

    static std::string Serialize(const EconomyState& state);
    // The state, or nullopt with what is wrong in *error: not JSON (a
    // truncated file, a number no double can hold, nesting too deep, more
    // than MAX_BYTES), more than MAX_ITEMS items or MAX_BALANCES balances, a missing field or one of the wrong type, a negative or
    // out-of-range balance, a repeated item id, another format version.
    // Balances and items the catalog does not know are no damage: they go to
    // the state's unknown entries (an item there still needs a valid id).
    static std::optional<EconomyState> Deserialize(std::string_view text, const Catalog& catalog, std::string* error);
};

}  // namespace wl::economy
