#pragma once
// The economy save as JSON text. Equal states of equal progress time always
// give the same bytes (sorted keys, no spacing, items in inventory order),
// because the cloud copy is compared byte for byte:
//   {"balances":{"coins":120,"gems":3},"format":1,
//    "items":[{"definition":"raft","id":1}],"nextItemId":2,"progress":1798000000000}
// "progress" is when the progress the save holds was made: a fact of the
// save that travels with it to other computers, where the newer progress
// wins. Saves written before it was kept have none; readers that do not know
// it pass over it.
#include <cstddef>
#include <cstdint>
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

    // `progressMs`: milliseconds since 1970 (UTC); none leaves it out.
    static std::string Serialize(const EconomyState& state, std::optional<std::int64_t> progressMs = std::nullopt);
    // The progress time a save's text holds; none for a save without one, or
    // text that is no save.
    static std::optional<std::int64_t> ProgressTime(std::string_view text);
    // The state, or nullopt with what is wrong in *error: not JSON (a
    // truncated file, a number no double can hold, nesting too deep, more
    // than MAX_BYTES), more than MAX_ITEMS items or MAX_BALANCES balances, a missing field or one of the wrong type, a negative or
    // out-of-range balance, a repeated item id, another format version.
    // Balances and items the catalog does not know are no damage: they go to
    // the state's unknown entries (an item there still needs a valid id).
    static std::optional<EconomyState> Deserialize(std::string_view text, const Catalog& catalog, std::string* error);
};

}  // namespace wl::economy
