/*
 * The first marker enabled claims the shared Instance, a later one destroys itself, and OnDestroy
 * clears the pointer only for its holder.
 */
#include "game/services/DestroyDuplicateAnalyticsManager.h"

#include "engine/core/Engine.h"

namespace wl {

void DestroyDuplicateAnalyticsManager::ResetStatics() { Instance = nullptr; }

void DestroyDuplicateAnalyticsManager::OnEnable() {
    if (Instance && Instance != this) {
        Destroy(*this);
        return;
    }
    Instance = this;
}

void DestroyDuplicateAnalyticsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace wl
