/*
 * Keeps one balance per catalog currency and checks the limits before a change goes through. The
 * constructor gives every catalog currency an entry and nothing removes one, so a currency found
 * in the catalog is also found in the balances; AddBalance relies on this. Adding, spending and
 * setting end in Change, which stores the value and tells listeners, while Restore writes directly
 * and stays silent. The record of currencies already reported as full is shared by all wallets
 * until the statics are reset.
 */
#include "kit/economy/Wallet.h"

#include <limits>

#include "engine/base/Log.h"

namespace wl::economy {
namespace {

std::string UnknownCurrency(std::string_view currency) { return "unknown currency \"" + std::string(currency) + "\""; }

}  // namespace

Wallet::Wallet(std::shared_ptr<const Catalog> catalog) : catalog_(std::move(catalog)) {
    for (const auto& currency : catalog_->currencies()) balances_[currency.key] = currency.initialBalance;
}

std::int64_t Wallet::GetBalance(std::string_view currency) const {
    auto it = balances_.find(currency);
    return it == balances_.end() ? 0 : it->second;
}

// The tests depend on their order. A non-negative amount keeps the subtraction from the largest
// value within range, and comparing `from` with that difference finds an overflow without causing
// one; only then is the sum formed and held against the maximum, if there is one.
std::optional<std::int64_t> Wallet::CheckedSum(std::string_view currency, std::int64_t from, std::int64_t amount,
                                               std::string* error) const {
    const CurrencyDefinition* definition = catalog_->FindCurrency(currency);
    std::string why;
    std::int64_t sum = 0;
    if (!definition)
        why = UnknownCurrency(currency);
    else if (amount < 0)
        why = "cannot add a negative amount (" + std::to_string(amount) + ") of " + definition->key;
    else if (from > std::numeric_limits<std::int64_t>::max() - amount)
        why = "adding " + std::to_string(amount) + " " + definition->key + " to " + std::to_string(from) +
              " would overflow";
    else if (sum = from + amount; definition->maxBalance && sum > *definition->maxBalance)
        why = "adding " + std::to_string(amount) + " " + definition->key + " to " + std::to_string(from) +
              " would go above the maximum of " + std::to_string(*definition->maxBalance);
    // An empty reason means the last test was reached, so `sum` has been set.
    if (why.empty()) return sum;
    if (error) *error = why;
    return std::nullopt;
}

// Adds in full or, for a known currency and a non-negative amount, tops up. With a maximum of 1000
// and 990 held, adding 25 leaves 1000 and returns false; the 15 left over is dropped.
bool Wallet::AddBalance(std::string_view currency, std::int64_t amount) {
    std::string error;
    auto sum = CheckedSum(currency, GetBalance(currency), amount, &error);
    if (sum) {
        Change(balances_.find(currency), *sum);
        return true;
    }
    const CurrencyDefinition* definition = catalog_->FindCurrency(currency);
    if (!definition || amount < 0) {
        Log::Error("wallet: " + error);
        return false;
    }
    // A full purse takes what fits; a player at the top collects on and on,
    // so this is said once per session, not at every pickup.
    const std::int64_t top = definition->maxBalance.value_or(std::numeric_limits<std::int64_t>::max());
    if (warnedFull.insert(definition->key).second)
        Log::Warning("wallet: " + error + "; " + definition->key + " stays at " + std::to_string(top));
    // A purse already at the top raises no event, as Change ignores an equal value.
    Change(balances_.find(currency), top);
    return false;
}

bool Wallet::SpendBalance(std::string_view currency, std::int64_t amount) {
    auto it = balances_.find(currency);
    if (it == balances_.end()) {
        Log::Error("wallet: cannot spend " + UnknownCurrency(currency));
        return false;
    }
    if (amount < 0) {
        Log::Error("wallet: cannot spend a negative amount (" + std::to_string(amount) + ") of " + it->first);
        return false;
    }
    // Spending the exact balance is allowed and leaves 0.
    if (amount > it->second) {
        Log::Warning("wallet: not enough " + it->first + " to spend " + std::to_string(amount) + " (have " +
                     std::to_string(it->second) + ")");
        return false;
    }
    Change(it, it->second - amount);
    return true;
}

bool Wallet::SetBalance(std::string_view currency, std::int64_t value) {
    auto it = balances_.find(currency);
    if (it == balances_.end()) {
        Log::Error("wallet: cannot set " + UnknownCurrency(currency));
        return false;
    }
    // Setting is adding to zero, so the same limits apply.
    std::string error;
    // Tested ahead of CheckedSum, whose message for a negative value would speak of adding.
    if (value < 0) {
        Log::Error("wallet: a balance cannot be negative (" + std::to_string(value) + " " + it->first + ")");
        return false;
    }
    if (!CheckedSum(currency, 0, value, &error)) {
        Log::Error("wallet: " + error);
        return false;
    }
    Change(it, value);
    return true;
}

void Wallet::Restore(const Balances& balances) {
    // Walking the catalog rather than the save is what drops unknown currencies and fills in
    // missing ones. Initial balances pass through the same limits as saved ones.
    for (const auto& currency : catalog_->currencies()) {
        auto saved = balances.find(currency.key);
        std::int64_t value = saved == balances.end() ? currency.initialBalance : saved->second;
        if (value < 0) {
            Log::Warning("wallet: saved " + currency.key + " balance " + std::to_string(value) +
                         " is negative; raised to 0");
            value = 0;
        }
        if (currency.maxBalance && value > *currency.maxBalance) {
            Log::Warning("wallet: saved " + currency.key + " balance " + std::to_string(value) +
                         " is above the maximum; lowered to " + std::to_string(*currency.maxBalance));
            value = *currency.maxBalance;
        }
        balances_[currency.key] = value;
    }
}

void Wallet::ResetStatics() { warnedFull.clear(); }

void Wallet::Change(Balances::iterator it, std::int64_t value) {
    const std::int64_t old = it->second;
    if (old == value) return;
    // Stored before the event, so a handler that reads the balance sees the new value.
    it->second = value;
    onBalanceChanged.Raise(it->first, old, value);
}

}  // namespace wl::economy
