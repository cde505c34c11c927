#pragma once
// The player's currency balances. A balance is a 64-bit whole number that never
// goes below zero or above its currency's maximum; a change that would break
// that (or overflow) is refused and leaves the balance as it was.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "kit/economy/Catalog.h"

namespace wl::economy {

class Wallet {
public:
    using Balances = std::map<std::string, std::int64_t, std::less<>>;

    // Every catalog currency at its initial balance.
    explicit Wallet(std::shared_ptr<const Catalog> catalog);

    // 0 for a currency the catalog does not have.
    std::int64_t GetBalance(std::string_view currency) const;

    // Each returns whether the balance changed as asked; a refusal is logged
    // (an error, or a warning for spending more than the player has).
    // An addition that would go above the currency's maximum (or overflow)
    // fills the balance up to the maximum and returns false, with one warning
    // per currency and session.
    bool AddBalance(std::string_view currency, std::int64_t amount);
    bool SpendBalance(std::string_view currency, std::int64_t amount);
    bool SetBalance(std::string_view currency, std::int64_t value);

    // `from + amount` if the currency exists and the sum may be held, else
    // nullopt and the reason in *error. Lets a transaction check every line
    // against balances it has not applied yet.
    std::optional<std::int64_t> CheckedSum(std::string_view currency, std::int64_t from, std::int64_t amount,
                                           std::string* error) const;

    const Balances& balances() const { return balances_; }
    // Replaces every balance without raising events (loading a save). Missing
    // currencies start at their initial balance, unknown ones are dropped and
    // a balance outside 0..maximum is brought inside it, with a warning.
    void Restore(const Balances& balances);

    // (currency, old balance, new balance), after every change.
    Event<const std::string&, std::int64_t, std::int64_t> onBalanceChanged;

    WL_STATICS_RESET(Wallet);

private:
    // Currencies whose full balance was already reported in this session.
    static inline std::set<std::string, std::less<>> warnedFull;

    // Sets an existing balance and raises the event.
    void Change(Balances::iterator it, std::int64_t value);

    std::shared_ptr<const Catalog> catalog_;
    Balances balances_;
};

}  // namespace wl::economy
