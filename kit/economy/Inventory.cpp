/*
 * Keeps the owned items in one vector and numbers them from a counter that moves forward with each
 * item added. Lookups scan the vector by id or by definition key. AddItem and RemoveItem raise
 * their event after the vector has changed, while construction and Restore fill it silently.
 */
#include "kit/economy/Inventory.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"

namespace wl::economy {

Inventory::Inventory(std::shared_ptr<const Catalog> catalog) : catalog_(std::move(catalog)) {
    for (const auto& key : catalog_->initialInventory()) items_.push_back({nextItemId_++, key});
}

std::optional<InventoryItem> Inventory::AddItem(std::string_view definitionKey) {
    if (!catalog_->FindItem(definitionKey)) {
        Log::Error("inventory: unknown item \"" + std::string(definitionKey) + "\"");
        return std::nullopt;
    }
    InventoryItem item{nextItemId_++, std::string(definitionKey)};
    items_.push_back(item);
    // Listeners get the local copy, so one that adds or removes items cannot invalidate the
    // reference it was given.
    onItemAdded.Raise(item);
    return item;
}

bool Inventory::RemoveItem(std::uint64_t id) {
    auto it = std::find_if(items_.begin(), items_.end(), [id](const InventoryItem& i) { return i.id == id; });
    if (it == items_.end()) return false;
    // Moved out before the erase, which ends the iterator's validity, because listeners still need
    // the item.
    InventoryItem removed = std::move(*it);
    items_.erase(it);
    onItemRemoved.Raise(removed);
    return true;
}

const InventoryItem* Inventory::Find(std::uint64_t id) const {
    auto it = std::find_if(items_.begin(), items_.end(), [id](const InventoryItem& i) { return i.id == id; });
    return it == items_.end() ? nullptr : &*it;
}

std::vector<InventoryItem> Inventory::GetItemsByDefinition(std::string_view definitionKey) const {
    std::vector<InventoryItem> found;
    for (const auto& item : items_)
        if (item.definitionKey == definitionKey) found.push_back(item);
    return found;
}

std::size_t Inventory::CountOf(std::string_view definitionKey) const {
    return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(), [&](const InventoryItem& i) {
        return i.definitionKey == definitionKey;
    }));
}

void Inventory::Restore(std::vector<InventoryItem> items, std::uint64_t nextItemId) {
    items_ = std::move(items);
    nextItemId_ = std::max<std::uint64_t>(nextItemId, 1);
    // A given next id of 2 with an item of id 7 present becomes 8.
    for (const auto& item : items_) nextItemId_ = std::max(nextItemId_, item.id + 1);
}

}  // namespace wl::economy
