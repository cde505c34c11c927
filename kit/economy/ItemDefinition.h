#pragma once
// A kind of thing the player can own (a boat, an upgrade level); the inventory
// holds instances of it.
#include "kit/economy/CatalogEntry.h"

namespace wl::economy {

struct ItemDefinition : CatalogEntry {};

}  // namespace wl::economy
