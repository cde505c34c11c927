#pragma once
// On the ripple camera: hands the ripple texture, the camera's position and
// its size to the water shader, and follows the boat's ripple source.
#include "engine/core/Component.h"

namespace wl {

class RenderTexture;

class SetInteractiveShaderEffects : public Component {
public:
    RenderTexture* rt = nullptr;
    Ref<Transform> target;
    bool controlCameraPos = true;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
};

}  // namespace wl
