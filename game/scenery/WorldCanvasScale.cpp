/*
 * Sets the rect's width once, at creation, to its height times the camera's aspect; without a main
 * camera nothing changes.
 */
#include "game/scenery/WorldCanvasScale.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace wl {

void WorldCanvasScale::OnCreate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    RectTransform& rect = RectTransform::Of(sceneObject());
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, rect.rect().height * cam->aspect());
}

}  // namespace wl
