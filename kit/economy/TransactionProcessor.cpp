/*
 * Carries out a transaction in two passes: a rehearsal on scratch totals that can refuse it, then
 * the real changes to the wallet and inventory. Refusals return before the first real change,
 * which is why the second pass ignores what the wallet's calls return. Both passes take costs
 * before rewards and currencies before items, and must keep the same order for the rehearsal to
 * match what follows.
 */
#include "kit/economy/TransactionProcessor.h"

#include <map>
#include <string>

namespace wl::economy {

TransactionProcessor::TransactionProcessor(std::shared_ptr<const Catalog> catalog, Wallet& wallet,
                                           Inventory& inventory)
    : catalog_(std::move(catalog)), wallet_(wallet), inventory_(inventory) {}

Deferred<TransactionResult> TransactionProcessor::Begin(std::string_view key) {
    const TransactionDefinition* transaction = catalog_->FindTransaction(key);
    if (!transaction) return Deferred<TransactionResult>::Failed("unknown transaction \"" + std::string(key) + "\"");
    return Begin(*transaction);
}

Deferred<TransactionResult> TransactionProcessor::Begin(const TransactionDefinition& transaction) {
    using Result = Deferred<TransactionResult>;
    const std::string prefix = transaction.key + ": ";

    // Play every line on copies of the balances and counts it touches, in the
    // order they will really be applied, so applying cannot fail half-way.
    std::map<std::string, std::int64_t, std::less<>> balances;
    std::map<std::string, std::int64_t, std::less<>> counts;
    // Reads the real balance on first use only; later lines for the same key share the running
    // total by reference. With 500 coins and two costs of 300, the first leaves 200 and the second
    // fails with need 300, have 200.
    auto balance = [&](const std::string& key) -> std::int64_t& {
        return balances.try_emplace(key, wallet_.GetBalance(key)).first->second;
    };
    auto count = [&](const std::string& key) -> std::int64_t& {
        return counts.try_emplace(key, static_cast<std::int64_t>(inventory_.CountOf(key))).first->second;
    };
    // An empty answer means the line passes. An amount of 0 passes too, and the loops that apply
    // it then do nothing.
    auto checkItem = [&](const Exchange& line) -> std::string {
        if (!catalog_->FindItem(line.key)) return "unknown item \"" + line.key + "\"";
        if (line.amount < 0) return "negative amount of " + line.key;
        return {};
    };

    for (const auto& cost : transaction.costs.currencies) {
        if (!catalog_->FindCurrency(cost.key)) return Result::Failed(prefix + "unknown currency \"" + cost.key + "\"");
        if (cost.amount < 0) return Result::Failed(prefix + "negative amount of " + cost.key);
        std::int64_t& held = balance(cost.key);
        if (held < cost.amount)
            return Result::Failed(prefix + "not enough " + cost.key + " (need " + std::to_string(cost.amount) +
                                  ", have " + std::to_string(held) + ")");
        held -= cost.amount;
    }
    for (const auto& cost : transaction.costs.items) {
        if (auto problem = checkItem(cost); !problem.empty()) return Result::Failed(prefix + problem);
        std::int64_t& held = count(cost.key);
        if (held < cost.amount)
            return Result::Failed(prefix + "not enough " + cost.key + " (need " + std::to_string(cost.amount) +
                                  ", have " + std::to_string(held) + ")");
        held -= cost.amount;
    }
    for (const auto& reward : transaction.rewards.currencies) {
        std::string error;
        std::int64_t& held = balance(reward.key);
        // Costs are already off `held`, so a reward may use room the same purchase makes: with a
        // maximum of 1000 and 950 held, a cost of 100 leaves 850 and a reward of 120 fits at 970.
        // An unknown currency starts from 0 and is refused here.
        auto sum = wallet_.CheckedSum(reward.key, held, reward.amount, &error);
        if (!sum) return Result::Failed(prefix + error);
        held = *sum;
    }
    for (const auto& reward : transaction.rewards.items)
        if (auto problem = checkItem(reward); !problem.empty()) return Result::Failed(prefix + problem);

    TransactionResult result{transaction.key, transaction.costs, transaction.rewards, {}, {}};
    for (const auto& cost : transaction.costs.currencies) wallet_.SpendBalance(cost.key, cost.amount);
    for (const auto& cost : transaction.costs.items) {
        // Fetched anew for each line, so a second cost line for the same item sees what the first
        // one left. The list is a copy, so its indexes hold while items are removed.
        auto owned = inventory_.GetItemsByDefinition(cost.key);
        for (std::int64_t i = 0; i < cost.amount; ++i) {
            // The id is read before the element is moved into the result.
            inventory_.RemoveItem(owned[static_cast<std::size_t>(i)].id);
            result.itemsRemoved.push_back(std::move(owned[static_cast<std::size_t>(i)]));
        }
    }
    for (const auto& reward : transaction.rewards.currencies) wallet_.AddBalance(reward.key, reward.amount);
    for (const auto& reward : transaction.rewards.items)
        for (std::int64_t i = 0; i < reward.amount; ++i) result.itemsAdded.push_back(*inventory_.AddItem(reward.key));
    return Result::Fulfilled(std::move(result));
}

}  // namespace wl::economy
