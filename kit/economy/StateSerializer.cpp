/*
 * Converts the economy state to compact JSON and back, and can read the progress time alone
 * without building a state. Deserialize checks the fields one by one and throws Bad at the first
 * problem, then turns it into an error text and nullopt, so no half-filled state gets out. Entries
 * the catalog does not know are kept in the state as raw JSON text and written back by Serialize,
 * so loading and saving again does not drop them.
 */
#include "kit/economy/StateSerializer.h"

#include <cstdint>
#include <exception>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"

namespace wl::economy {
namespace {

using nlohmann::json;

// Thrown inside Deserialize to stop at the first problem; never escapes it.
struct Bad {
    std::string what;
};

// The result points into `object`, which must stay alive while it is used. `where` only names the
// holder in the message, as in: the save has no "format".
const json& Field(const json& object, const char* name, const char* where) {
    auto it = object.find(name);
    if (it == object.end()) throw Bad{std::string(where) + " has no \"" + name + "\""};
    return *it;
}

// Any whole number that fits in 64 bits signed, as written by Serialize.
std::int64_t WholeNumber(const json& value, const std::string& what) {
    // nlohmann parses non-negative integers as unsigned, so ordinary values come through here.
    // 9223372036854775808, one above the signed maximum, is refused instead of wrapping to a
    // negative number.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw Bad{what + " is out of range (" + value.dump() + ")"};
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    // nlohmann reads an integer too big for 64 bits as a float, so the message covers both causes.
    // Even 1.0 is refused.
    if (value.is_number_float()) throw Bad{what + " is out of range or not whole (" + value.dump() + ")"};
    throw Bad{what + " must be a number, not " + value.type_name()};
}

}  // namespace

std::string StateSerializer::Serialize(const EconomyState& state, std::optional<std::int64_t> progressMs) {
    json items = json::array();
    // Known items come first in inventory order and the unknown ones follow, so the order depends
    // on the state alone.
    for (const auto& item : state.items) items.push_back({{"definition", item.definitionKey}, {"id", item.id}});
    // Unknown entries were parsed from this same layout when loaded, so they parse again.
    for (const auto& raw : state.unknownItems) items.push_back(json::parse(raw));
    json balances = json::object();
    for (const auto& [currency, balance] : state.balances) balances[currency] = balance;
    // If a currency is in both maps, the real balance wins and the raw text is left out.
    for (const auto& [currency, raw] : state.unknownBalances)
        if (!balances.contains(currency)) balances[currency] = json::parse(raw);
    // nlohmann's default object is an ordered std::map, which sorts the keys.
    json root = {{"balances", std::move(balances)},
                 {"format", FORMAT},
                 {"items", std::move(items)},
                 {"nextItemId", state.nextItemId}};
    if (progressMs) root["progress"] = *progressMs;
    // An indent of -1 puts everything on one line. With `replace`, invalid UTF-8 in a string
    // becomes U+FFFD, where the default handler would throw.
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Looks at nothing but the "progress" field, so a text that Deserialize would refuse, for its
// format for example, can still give a time.
std::optional<std::int64_t> StateSerializer::ProgressTime(std::string_view text) {
    if (text.size() > MAX_BYTES) return std::nullopt;
    const auto parsed = JsonText::Parse(text, nullptr);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto it = parsed->find("progress");
    if (it == parsed->end() || !it->is_number_integer()) return std::nullopt;
    // is_number_integer is true for unsigned values too, and one above the signed maximum would
    // wrap when read as int64, so it is ruled out first.
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const std::int64_t ms = it->get<std::int64_t>();
    if (ms < 0) return std::nullopt;
    return ms;
}

std::optional<EconomyState> StateSerializer::Deserialize(std::string_view text, const Catalog& catalog,
                                                         std::string* error) {
    try {
        if (text.size() > MAX_BYTES)
            throw Bad{"larger than the " + std::to_string(MAX_BYTES) + " bytes a save can be"};
        std::string parseError;
        auto parsed = JsonText::Parse(text, &parseError);
        if (!parsed) throw Bad{"not JSON (" + parseError + ")"};
        const json root = std::move(*parsed);
        if (!root.is_object()) throw Bad{std::string("not a JSON object but ") + root.type_name()};
        // Checked before the other fields, so a save of another format is reported as that and not
        // as having a missing or mistyped field.
        const auto format = WholeNumber(Field(root, "format", "the save"), "\"format\"");
        if (format != FORMAT)
            throw Bad{"format " + std::to_string(format) + " is not the one this game reads (" +
                      std::to_string(FORMAT) + ")"};

        EconomyState state;
        const json& balances = Field(root, "balances", "the save");
        if (!balances.is_object()) throw Bad{std::string("\"balances\" must be an object, not ") + balances.type_name()};
        if (balances.size() > MAX_BALANCES)
            throw Bad{"more than the " + std::to_string(MAX_BALANCES) + " balances a save can hold"};
        for (const auto& [currency, value] : balances.items()) {
            // The value of an unknown currency is kept as it is, without checking that it is a
            // whole number or not negative.
            if (!catalog.FindCurrency(currency)) {
                state.unknownBalances[currency] = value.dump(-1, ' ', false, json::error_handler_t::replace);
                continue;
            }
            const std::int64_t balance = WholeNumber(value, "balance of " + currency);
            if (balance < 0) throw Bad{"balance of " + currency + " is negative (" + std::to_string(balance) + ")"};
            state.balances[currency] = balance;
        }

        const json& items = Field(root, "items", "the save");
        if (!items.is_array()) throw Bad{std::string("\"items\" must be an array, not ") + items.type_name()};
        if (items.size() > MAX_ITEMS)
            throw Bad{"more than the " + std::to_string(MAX_ITEMS) + " items a save can hold"};
        std::set<std::uint64_t> ids;
        for (const auto& item : items) {
            if (!item.is_object()) throw Bad{std::string("an item must be an object, not ") + item.type_name()};
            const json& key = Field(item, "definition", "an item");
            if (!key.is_string()) throw Bad{std::string("an item's \"definition\" must be a string, not ") + key.type_name()};
            const auto& definition = key.get_ref<const std::string&>();
            const std::int64_t id = WholeNumber(Field(item, "id", "an item"), "item id");
            if (id <= 0) throw Bad{"item id " + std::to_string(id) + " is not positive"};
            // Done before the catalog lookup, so known and unknown items share one set of ids and
            // cannot repeat each other's.
            if (!ids.insert(static_cast<std::uint64_t>(id)).second)
                throw Bad{"item id " + std::to_string(id) + " appears twice"};
            // A known item keeps just its id and key; an unknown one keeps its whole object, with
            // any extra fields.
            if (catalog.FindItem(definition))
                state.items.push_back({static_cast<std::uint64_t>(id), definition});
            else
                state.unknownItems.push_back(item.dump(-1, ' ', false, json::error_handler_t::replace));
        }

        const std::int64_t nextItemId = WholeNumber(Field(root, "nextItemId", "the save"), "\"nextItemId\"");
        if (nextItemId <= 0) throw Bad{"\"nextItemId\" " + std::to_string(nextItemId) + " is not positive"};
        state.nextItemId = static_cast<std::uint64_t>(nextItemId);
        // The set is ordered, so its last element is the largest id: with ids 1 and 7,
        // "nextItemId" must be at least 8. Unknown items count as well, which keeps their ids from
        // being given to new items.
        if (!ids.empty() && *ids.rbegin() >= state.nextItemId)
            throw Bad{"\"nextItemId\" " + std::to_string(nextItemId) + " is not above every item id"};
        // "progress" is not read here; callers get it from ProgressTime.
        return state;
    } catch (const Bad& bad) {
        // `error` may be null when the caller wants only the result.
        if (error) *error = bad.what;
        return std::nullopt;
    } catch (const std::exception& e) {
        // Whatever else a damaged file may trip over is damage too, never a crash.
        if (error) *error = std::string("could not be read (") + e.what() + ")";
        return std::nullopt;
    }
}

}  // namespace wl::economy
