#pragma once
// Alpha and input flags for a whole branch of the interface: the alpha
// multiplies down the tree, a non-interactable group disables the widgets in
// it, and a group that does not block ray casts lets touches through to
// whatever lies behind.
#include "engine/core/Component.h"

namespace wl {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    // Clamped to 0..1; a non-finite value is ignored.
    void SetAlpha(float a);

    bool interactable = true;
    bool blocksRaycasts = true;
    // This group's values replace those of the groups above it instead of combining.
    bool ignoreParentGroups = false;

    // Whether widgets on `object` may react, judging by every group above and on it.
    static bool AllowsInteraction(const SceneObject& object);

private:
    float alpha_ = 1.0f;
};

}  // namespace wl
