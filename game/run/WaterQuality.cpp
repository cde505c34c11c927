/*
 * Switches water quality by activating one object and deactivating the other, skipping whichever
 * reference is unset.
 */
#include "game/run/WaterQuality.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace wl {

void WaterQuality::Low() {
    if (highQuality) highQuality->SetActive(false);
    if (lowQuality) lowQuality->SetActive(true);
}

void WaterQuality::High() {
    if (highQuality) highQuality->SetActive(true);
    if (lowQuality) lowQuality->SetActive(false);
}

Material* WaterQuality::GetLowMat() const {
    if (!lowQuality) return nullptr;
    auto* renderer = lowQuality->GetComponent<MeshRenderer>();
    // The pointer is to the renderer's own material, so callers must not delete it.
    return renderer ? &renderer->material() : nullptr;
}

}  // namespace wl
