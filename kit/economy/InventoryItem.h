#pragma once
// One owned thing: a unique instance id (never reused within a save) and the
// key of its item definition.
#include <cstdint>
#include <string>

namespace wl::economy {

struct InventoryItem {
    std::uint64_t id = 0;
    std::string definitionKey;

    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};

}  // namespace wl::economy
