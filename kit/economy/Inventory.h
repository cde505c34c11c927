#pragma once
// The things the player owns (boats, upgrade levels), as instances of catalog
// item definitions, in the order they were gained.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "kit/economy/Catalog.h"
#include "kit/economy/InventoryItem.h"

namespace wl::economy {

class Inventory {
public:
    // Holding the catalog's initial inventory.
    explicit Inventory(std::shared_ptr<const Catalog> catalog);

    // The new instance, or nullopt (and an error logged) for an unknown key.
    std::optional<InventoryItem> AddItem(std::string_view definitionKey);
    // False when no item has this id.
    bool RemoveItem(std::uint64_t id);

    const InventoryItem* Find(std::uint64_t id) const;
    std::vector<InventoryItem> GetItemsByDefinition(std::string_view definitionKey) const;
    std::size_t CountOf(std::string_view definitionKey) const;

    const std::vector<InventoryItem>& items() const { return items_; }
    std::uint64_t nextItemId() const { return nextItemId_; }
    // Replaces the contents without raising events (loading a save). The next
    // id is kept above every id present so ids are never handed out twice.
    void Restore(std::vector<InventoryItem> items, std::uint64_t nextItemId);

    Event<const InventoryItem&> onItemAdded;
    Event<const InventoryItem&> onItemRemoved;

private:
    std::shared_ptr<const Catalog> catalog_;
    std::vector<InventoryItem> items_;
    std::uint64_t nextItemId_ = 1;
};

}  // namespace wl::economy
