#pragma once
// Shows one of the scene's two water objects: the shaded one or the simple
// scrolling one for the lowest quality.
#include "engine/core/Component.h"

namespace wl {

class Material;

class WaterQuality : public Component {
public:
    Ref<SceneObject> highQuality;
    Ref<SceneObject> lowQuality;

    void Low();
    void High();
    Material* GetLowMat() const;
};

}  // namespace wl
