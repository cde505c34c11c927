/*
 * Publishes the ripple camera's texture, size and position as global shader values, moving the
 * camera with its target.
 */
#include "game/scenery/SetInteractiveShaderEffects.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

namespace wl {

void SetInteractiveShaderEffects::OnCreate() { Shader::SetGlobalTexture("_GlobalEffectRT", rt); }

void SetInteractiveShaderEffects::OnEnable() {
    auto* cam = GetComponent<Camera>();
    Shader::SetGlobalFloat("_OrthographicCamSize", cam ? cam->orthographicSize : 0.0f);
}

void SetInteractiveShaderEffects::OnDisable() { Shader::SetGlobalFloat("_OrthographicCamSize", 0.0f); }

void SetInteractiveShaderEffects::OnUpdate() {
    // Without a target it searches each frame; one found now is followed from the next update.
    if (target) {
        if (controlCameraPos) {
            const Vector3 t = target->position();
            // Keeps the camera's own height and sits one unit behind the target in z.
            transform().SetPosition({t.x, transform().position().y, t.z - 1.0f});
        }
    } else if (SceneObject* source = SceneObject::FindWithTag("Ripples")) {
        target = &source->transform();
    }
    // Read after the move, so the shader gets this frame's position.
    const Vector3 p = transform().position();
    Shader::SetGlobalVector("_Position", Vector4(p, 0.0f));
}

}  // namespace wl
