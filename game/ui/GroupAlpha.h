#pragma once
// The fade value of a panel or counter and everything under it, as the run
// tweens it; each frame it is handed to the canvas group on the same object,
// which draws it.
#include "engine/core/Component.h"

namespace wl {

class GroupAlpha : public Component {
public:
    float alpha = 1;

    void OnEnable() override { Apply(); }
    void OnLateUpdate() override { Apply(); }

private:
    void Apply();
};

}  // namespace wl
