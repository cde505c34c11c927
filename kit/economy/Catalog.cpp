/*
 * Reads a JSON catalog of currencies, items and transactions and answers lookups by key and by
 * tag. LoadFile reads the text and passes it to Parse, which turns exceptions from ParseUnguarded
 * into problems. ParseUnguarded reads the sections first and checks the references between them
 * last, because an exchange may name an entry defined later. The helpers report into one shared
 * Problems object and carry on, and a single problem is enough for the whole catalog to be
 * refused. Entries live in vectors, with maps from a key to its position.
 */
#include "kit/economy/Catalog.h"

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonText.h"

namespace wl::economy {
namespace {

using nlohmann::json;

// Collects problems so a designer sees every mistake of the file in one run.
struct Problems {
    std::string source;
    // May be null: the problems are then not listed, but `any` is still set and the catalog is
    // still refused.
    std::vector<std::string>* out;
    bool any = false;

    // Builds one line from the source, the place and the fault, such as: shop.json: sword: missing
    // field "name".
    void Add(std::string_view where, std::string_view what) {
        any = true;
        if (out) out->push_back(source + ": " + std::string(where) + ": " + std::string(what));
    }
};

std::string Quoted(std::string_view s) {
    std::string quoted(1, '"');
    quoted.append(s).push_back('"');
    return quoted;
}

// The library calls all numbers "number", which would make a message such as "must be a whole
// number, not number" useless. The integer test comes first because is_number holds for integers
// as well.
const char* TypeName(const json& value) {
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a number with a fraction";
    return value.type_name();
}

// Reports fields the reader does not know. Without this a misspelt optional field would pass
// unseen: "inital" on a currency would simply leave its balance at 0. `object` must already be
// known to be a JSON object.
void CheckFields(const json& object, std::initializer_list<std::string_view> allowed, std::string_view where,
                 Problems& problems) {
    for (const auto& [name, value] : object.items()) {
        bool known = false;
        for (auto a : allowed) known = known || a == name;
        if (!known) problems.Add(where, "unknown field " + Quoted(name));
    }
}

// An empty result means absent or of the wrong type. Absence is a problem only when `required` is
// set, but a wrong type is always reported. An empty string is returned as it is; ReadSection
// refuses it for the key of an entry.
std::optional<std::string> ReadString(const json& object, const char* field, bool required, std::string_view where,
                                      Problems& problems) {
    auto it = object.find(field);
    if (it == object.end()) {
        if (required) problems.Add(where, "missing field " + Quoted(field));
        return std::nullopt;
    }
    if (!it->is_string()) {
        problems.Add(where, Quoted(field) + " must be a string, not " + TypeName(*it));
        return std::nullopt;
    }
    return it->get<std::string>();
}

// A whole number from 0 to the largest 64-bit signed value.
std::optional<std::int64_t> ReadAmount(const json& object, const char* field, bool required, std::string_view where,
                                       Problems& problems) {
    auto it = object.find(field);
    if (it == object.end()) {
        if (required) problems.Add(where, "missing field " + Quoted(field));
        return std::nullopt;
    }
    // The library holds a parsed number without a minus sign as unsigned, so the range is checked
    // before the cast: 9223372036854775808, one above the largest signed value, would otherwise
    // turn negative.
    if (it->is_number_unsigned()) {
        if (it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            problems.Add(where, Quoted(field) + " is out of range (" + it->dump() + ")");
            return std::nullopt;
        }
        return static_cast<std::int64_t>(it->get<std::uint64_t>());
    }
    // Signed values get here, in practice the negative ones. A number such as 5.0 is stored as
    // floating point, so it fails both integer tests and is reported below.
    if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        if (value < 0) {
            problems.Add(where, Quoted(field) + " must not be negative (" + std::to_string(value) + ")");
            return std::nullopt;
        }
        return value;
    }
    problems.Add(where, Quoted(field) + " must be a whole number, not " + TypeName(*it));
    return std::nullopt;
}

// An optional array field; null when absent or of the wrong type (reported).
const json* ReadArray(const json& object, const char* field, std::string_view where, Problems& problems) {
    auto it = object.find(field);
    if (it == object.end()) return nullptr;
    if (!it->is_array()) {
        problems.Add(where, Quoted(field) + " must be an array, not " + TypeName(*it));
        return nullptr;
    }
    // The pointer leads into `object` and holds only as long as that JSON value does.
    return &*it;
}

// Fills the fields items and transactions have in common. A bad tag or asset is reported and left
// out while the rest is still read; the half-filled entry reaches no caller, since any problem
// refuses the catalog.
void ReadCommon(const json& object, std::string_view where, CatalogEntry& entry, Problems& problems) {
    if (auto name = ReadString(object, "name", true, where, problems)) entry.name = *name;
    if (const json* tags = ReadArray(object, "tags", where, problems)) {
        for (const auto& tag : *tags) {
            if (tag.is_string())
                entry.tags.push_back(tag.get<std::string>());
            else
                problems.Add(where, std::string("\"tags\" must hold strings, not ") + TypeName(tag));
        }
    }
    auto assets = object.find("assets");
    if (assets == object.end()) return;
    if (!assets->is_object()) {
        problems.Add(where, std::string("\"assets\" must be an object, not ") + TypeName(*assets));
        return;
    }
    for (const auto& [asset, value] : assets->items()) {
        if (value.is_string())
            entry.assets[asset] = value.get<std::string>();
        else
            problems.Add(where, "asset " + Quoted(asset) + " must be a string, not " + TypeName(value));
    }
}

std::vector<Exchange> ReadExchanges(const json& list, const char* kind, std::string_view where,
                                    std::string_view side, Problems& problems) {
    std::vector<Exchange> exchanges;
    // Both the currency and the item list of a side report under this name, for example
    // "sword_offer: costs".
    const std::string context = std::string(where) + ": " + std::string(side);
    for (const auto& line : list) {
        if (!line.is_object()) {
            problems.Add(context, std::string(kind) + " exchanges must be objects, not " + TypeName(line));
            continue;
        }
        CheckFields(line, {"key", "amount"}, context, problems);
        auto key = ReadString(line, "key", true, context, problems);
        auto amount = ReadAmount(line, "amount", true, context, problems);
        // The cap holds for items alone. The most a currency amount may be depends on that
        // currency's own "max", which is compared after all sections are read.
        if (amount && std::string_view(kind) == "item" && *amount > Catalog::MAX_ITEM_AMOUNT) {
            problems.Add(context, "item \"amount\" " + std::to_string(*amount) + " is above " +
                                      std::to_string(Catalog::MAX_ITEM_AMOUNT));
            amount.reset();
        }
        // Only a line with both parts is kept, so a broken one is not reported a second time by
        // the reference check. An amount of 0 is accepted.
        if (key && amount) exchanges.push_back({*key, *amount});
    }
    return exchanges;
}

ExchangeList ReadExchangeList(const json& entry, const char* side, std::string_view where, Problems& problems) {
    ExchangeList result;
    auto it = entry.find(side);
    // A side that is absent is no problem and gives empty lists, so a transaction may have no
    // costs or no rewards.
    if (it == entry.end()) return result;
    if (!it->is_object()) {
        problems.Add(where, Quoted(side) + " must be an object, not " + TypeName(*it));
        return result;
    }
    CheckFields(*it, {"currencies", "items"}, std::string(where) + ": " + side, problems);
    const std::string context = std::string(where) + ": " + side;
    // ReadExchanges appends the side itself, so it is given `where`; with `context` the side would
    // appear twice in its messages.
    if (const json* list = ReadArray(*it, "currencies", context, problems))
        result.currencies = ReadExchanges(*list, "currency", where, side, problems);
    if (const json* list = ReadArray(*it, "items", context, problems))
        result.items = ReadExchanges(*list, "item", where, side, problems);
    return result;
}

// Each entry of a section: reads its key (reporting duplicates across the whole
// catalog) and hands the object and the name to report it by to `read`.
template <class Read>
void ReadSection(const json& root, const char* section, bool required, const char* kind,
                 std::map<std::string, std::string, std::less<>>& kindOfKey, Problems& problems, Read read) {
    auto it = root.find(section);
    if (it == root.end()) {
        if (required) problems.Add("catalog", "missing field " + Quoted(section));
        return;
    }
    if (!it->is_array()) {
        problems.Add("catalog", Quoted(section) + " must be an array, not " + TypeName(*it));
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& object = (*it)[i];
        // Until its key is known an entry is named by its position, counted from 0: the third item
        // is "items[2]".
        std::string where = std::string(section) + "[" + std::to_string(i) + "]";
        if (!object.is_object()) {
            problems.Add(where, std::string("must be an object, not ") + TypeName(object));
            continue;
        }
        auto key = ReadString(object, "key", true, where, problems);
        if (key && key->empty()) {
            problems.Add(where, "\"key\" must not be empty");
            // The entry is still handed to `read` with an empty key, so its other mistakes are
            // reported in the same run. The callbacks check it but must not store it.
            key.reset();
        }
        if (key) {
            where = *key;
            // The map is shared by all sections, so an item and a transaction cannot have the same
            // key either. emplace leaves an existing entry alone, and the message can name the
            // kind that used the key first.
            auto [existing, added] = kindOfKey.emplace(*key, kind);
            if (!added) {
                problems.Add(where, "duplicate key (already used by a " + existing->second + ")");
                // Skipping the duplicate keeps the position stored for the first entry from being
                // overwritten.
                continue;
            }
        }
        read(object, key.value_or(""), where);
    }
}

// Checks one list of one side. A key that is not in `known` is reported as unknown each time it
// occurs; a known one is reported from its second occurrence on. The same key among both costs and
// rewards is fine, as each list has its own `seen`.
void CheckReferences(const std::vector<Exchange>& exchanges, const char* kind,
                     const std::map<std::string, std::size_t, std::less<>>& known, std::string_view where,
                     std::string_view side, Problems& problems) {
    std::set<std::string, std::less<>> seen;
    const std::string context = std::string(where) + ": " + std::string(side);
    for (const auto& exchange : exchanges) {
        if (!known.contains(exchange.key))
            problems.Add(context, std::string("unknown ") + kind + " " + Quoted(exchange.key));
        else if (!seen.insert(exchange.key).second)
            problems.Add(context, std::string(kind) + " " + Quoted(exchange.key) + " is listed twice");
    }
}

// The index holds positions and not pointers, so it stays right when a Catalog is copied or moved.
// The returned pointer leads into the list of that one catalog. std::less<> lets the map be
// searched with a string_view, without building a string.
template <class T>
const T* FindIn(const std::vector<T>& list, const std::map<std::string, std::size_t, std::less<>>& index,
                std::string_view key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &list[it->second];
}

}  // namespace

std::optional<Catalog> Catalog::LoadFile(const std::filesystem::path& file, std::vector<std::string>* problems) {
    std::string error;
    // MAX_BYTES bounds how much is read; a file that cannot be read is reported in the same form
    // as a fault in its content.
    auto text = AtomicFile::ReadAll(file, &error, MAX_BYTES);
    if (!text) {
        if (problems) problems->push_back(file.string() + ": catalog: " + error);
        return std::nullopt;
    }
    return Parse(*text, file.string(), problems);
}

std::optional<Catalog> Catalog::Parse(std::string_view text, std::string_view source,
                                      std::vector<std::string>* problemsOut) {
    // Problems listed before an exception stay in the list, and the one added here comes after
    // them.
    try {
        return ParseUnguarded(text, source, problemsOut);
    } catch (const std::exception& e) {
        // Whatever a damaged file trips over is named like any other problem.
        Problems problems{std::string(source), problemsOut};
        problems.Add("catalog", std::string("could not be read (") + e.what() + ")");
        return std::nullopt;
    }
}

std::optional<Catalog> Catalog::ParseUnguarded(std::string_view text, std::string_view source,
                                               std::vector<std::string>* problemsOut) {
    Problems problems{std::string(source), problemsOut};
    std::string parseError;
    auto parsed = JsonText::Parse(text, &parseError);
    if (!parsed) {
        problems.Add("catalog", "not JSON (" + parseError + ")");
        return std::nullopt;
    }
    const json root = std::move(*parsed);
    if (!root.is_object()) {
        problems.Add("catalog", std::string("must be a JSON object, not ") + TypeName(root));
        return std::nullopt;
    }
    CheckFields(root, {"format", "currencies", "items", "transactions", "initialInventory"}, "catalog", problems);
    // A catalog without "format" is accepted. The field is looked for first because operator[] on
    // a const JSON object requires the key to exist.
    if (root.contains("format")) {
        const json& format = root["format"];
        // The type test has to come first: get on a string, say, would throw and end the reading
        // with a less exact message. A wrong format is reported and the reading goes on.
        if (!format.is_number_integer() || format.get<std::int64_t>() != FORMAT)
            problems.Add("catalog", "unsupported \"format\" " + format.dump() + " (this game reads " +
                                        std::to_string(FORMAT) + ")");
    }

    Catalog catalog;
    std::map<std::string, std::string, std::less<>> kindOfKey;
    ReadSection(root, "currencies", true, "currency", kindOfKey, problems,
                [&](const json& object, const std::string& key, const std::string& where) {
                    CheckFields(object, {"key", "name", "initial", "max"}, where, problems);
                    CurrencyDefinition currency{key, "", 0, std::nullopt};
                    if (auto name = ReadString(object, "name", true, where, problems)) currency.name = *name;
                    currency.initialBalance = ReadAmount(object, "initial", false, where, problems).value_or(0);
                    // Without "max" this stays empty, and the comparisons with it here and further
                    // down are skipped.
                    currency.maxBalance = ReadAmount(object, "max", false, where, problems);
                    // Starting exactly at the limit is allowed: 300 with a "max" of 300 passes,
                    // 301 does not.
                    if (currency.maxBalance && currency.initialBalance > *currency.maxBalance)
                        problems.Add(where, "\"initial\" " + std::to_string(currency.initialBalance) +
                                                " is above \"max\" " + std::to_string(*currency.maxBalance));
                    // This comes after the checks, so an entry without a usable key has had its
                    // fields examined but is not stored.
                    if (key.empty()) return;
                    // Taken before the push_back, the size is the position the entry is about to
                    // get: 0 for the first. The other two sections rely on the same order.
                    catalog.currencyIndex_[key] = catalog.currencies_.size();
                    catalog.currencies_.push_back(std::move(currency));
                });
    ReadSection(root, "items", false, "item", kindOfKey, problems,
                [&](const json& object, const std::string& key, const std::string& where) {
                    CheckFields(object, {"key", "name", "tags", "assets"}, where, problems);
                    ItemDefinition item;
                    item.key = key;
                    ReadCommon(object, where, item, problems);
                    if (key.empty()) return;
                    catalog.itemIndex_[key] = catalog.items_.size();
                    catalog.items_.push_back(std::move(item));
                });
    ReadSection(root, "transactions", false, "transaction", kindOfKey, problems,
                [&](const json& object, const std::string& key, const std::string& where) {
                    CheckFields(object, {"key", "name", "tags", "assets", "costs", "rewards"}, where, problems);
                    TransactionDefinition transaction;
                    transaction.key = key;
                    ReadCommon(object, where, transaction, problems);
                    transaction.costs = ReadExchangeList(object, "costs", where, problems);
                    transaction.rewards = ReadExchangeList(object, "rewards", where, problems);
                    if (key.empty()) return;
                    catalog.transactionIndex_[key] = catalog.transactions_.size();
                    catalog.transactions_.push_back(std::move(transaction));
                });
    // The items have been read by now, so the keys can be checked at once. A key listed twice is
    // kept twice, unlike in an exchange list, where that is a problem.
    if (const json* initial = ReadArray(root, "initialInventory", "catalog", problems)) {
        for (const auto& key : *initial) {
            if (!key.is_string()) {
                problems.Add("initialInventory", std::string("must hold item keys, not ") + TypeName(key));
                continue;
            }
            const auto& itemKey = key.get_ref<const std::string&>();
            if (!catalog.itemIndex_.contains(itemKey))
                problems.Add("initialInventory", "unknown item " + Quoted(itemKey));
            catalog.initialInventory_.push_back(itemKey);
        }
    }

    // References last, so an entry may name one defined further down.
    for (const auto& transaction : catalog.transactions_) {
        for (auto [side, list] : {std::pair{"costs", &transaction.costs}, std::pair{"rewards", &transaction.rewards}}) {
            CheckReferences(list->currencies, "currency", catalog.currencyIndex_, transaction.key, side, problems);
            CheckReferences(list->items, "item", catalog.itemIndex_, transaction.key, side, problems);
            // A price above the most a wallet holds is never paid; a prize above it is never given whole.
            for (const auto& exchange : list->currencies) {
                // Null for an unknown currency, which CheckReferences has already reported. An
                // amount equal to the limit passes: with a "max" of 1000, 1000 is accepted and
                // 1001 is reported.
                const CurrencyDefinition* currency = catalog.FindCurrency(exchange.key);
                if (currency && currency->maxBalance && exchange.amount > *currency->maxBalance)
                    problems.Add(transaction.key + ": " + side,
                                 "currency " + Quoted(exchange.key) + " amount " + std::to_string(exchange.amount) +
                                     " is above its \"max\" " + std::to_string(*currency->maxBalance));
            }
        }
    }
    // All problems have been gathered by now. A catalog that is returned therefore has no exchange
    // or starting item whose key is undefined.
    if (problems.any) return std::nullopt;
    return catalog;
}

// Null when the key is unknown, as for the two lookups below. The pointer must not outlive this
// catalog.
const CurrencyDefinition* Catalog::FindCurrency(std::string_view key) const {
    return FindIn(currencies_, currencyIndex_, key);
}

const ItemDefinition* Catalog::FindItem(std::string_view key) const { return FindIn(items_, itemIndex_, key); }

const TransactionDefinition* Catalog::FindTransaction(std::string_view key) const {
    return FindIn(transactions_, transactionIndex_, key);
}

// Goes through all items and returns them in the order of the file, or an empty list when none has
// the tag. The pointers lead into this catalog and end with it.
std::vector<const ItemDefinition*> Catalog::ItemsWithTag(std::string_view tag) const {
    std::vector<const ItemDefinition*> found;
    for (const auto& item : items_)
        if (item.HasTag(tag)) found.push_back(&item);
    return found;
}

// Works as ItemsWithTag does, with the same order and the same limit on how long the pointers
// hold.
std::vector<const TransactionDefinition*> Catalog::TransactionsWithTag(std::string_view tag) const {
    std::vector<const TransactionDefinition*> found;
    for (const auto& transaction : transactions_)
        if (transaction.HasTag(tag)) found.push_back(&transaction);
    return found;
}

}  // namespace wl::economy
