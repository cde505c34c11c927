#pragma once
// Where the economy keeps the player's state between runs. The local file is
// one; the cloud copy will be another.
#include <optional>

#include "kit/economy/Catalog.h"
#include "kit/economy/Deferred.h"
#include "kit/economy/EconomyState.h"

namespace wl::economy {

class DataLayer {
public:
    virtual ~DataLayer() = default;

    // The saved state, or nullopt when there is none the game can use; the
    // economy then starts from the catalog's initial state. Problems are
    // reported by the layer itself.
    virtual std::optional<EconomyState> Load(const Catalog& catalog) = 0;
    // Fulfilled only once the state is safely stored, otherwise failed with the reason.
    virtual Deferred<void> Save(const EconomyState& state) = 0;
};

}  // namespace wl::economy
