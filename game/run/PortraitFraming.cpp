/*
 * Works out the camera's field of view and the play field's share of its width from the aspect
 * ratio. Only one of the two departs from its reference value at a time.
 */
#include "game/run/PortraitFraming.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace wl {
namespace {
// Rejects NaN, infinity, zero and negatives, so the divisions below stay defined.
bool Usable(float aspect) { return std::isfinite(aspect) && aspect > 0; }
}  // namespace

float PortraitFraming::FieldOfViewFor(float referenceFieldOfView, float referenceAspect, float aspect) {
    if (!Usable(aspect) || !Usable(referenceAspect) || aspect >= referenceAspect) return referenceFieldOfView;
    // The same horizontal half-angle as at the reference shape.
    const float halfTan = std::tan(referenceFieldOfView * 0.5f * Mathf::DEG2RAD) * referenceAspect / aspect;
    // For 60 degrees at 9/16, an aspect of 0.45 gives about 71.6 degrees.
    return 2.0f * std::atan(halfTan) * Mathf::RAD2DEG;
}

float PortraitFraming::FieldWidthShare(float referenceAspect, float aspect) {
    if (!Usable(aspect) || !Usable(referenceAspect) || aspect <= referenceAspect) return 1.0f;
    // A 16:9 window with a 9/16 reference gives about 0.32.
    return referenceAspect / aspect;
}

Camera* PortraitFraming::camera() const { return GetComponent<Camera>(); }

void PortraitFraming::Apply() {
    if (Camera* cam = camera()) cam->fieldOfView = FieldOfViewFor(referenceFieldOfView, referenceAspect, cam->aspect());
}

float PortraitFraming::fieldWidthShare() const {
    const Camera* cam = camera();
    return cam ? FieldWidthShare(referenceAspect, cam->aspect()) : 1.0f;
}

}  // namespace wl
