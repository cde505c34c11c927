/*
 * Stores the group alpha and decides, walking from an object up to its root, whether widgets may
 * react.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace wl {

void CanvasGroup::SetAlpha(float a) {
    // std::clamp would let NaN through.
    if (!std::isfinite(a)) return;
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (CanvasGroup* g : t->sceneObject().GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            // Tested before ignoreParentGroups, so a group that shuts out its parents still
            // applies its own flag.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace wl
