/*
 * Converts points and rays between world, viewport and screen pixels, and keeps the camera
 * registered while it is enabled. No matrix or rect is cached: each conversion rebuilds what it
 * needs from the current fields and transform, so a change to either shows in the next call. World
 * to screen and back both pass through viewport space, and rays are built from two unprojected
 * points.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace wl {

namespace {
// Multiplied in before the rotation, so it acts on the camera's own axes: view space (0, 0, -5)
// becomes 5 units along the transform's forward.
const Matrix4 FLIP_Z = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
}  // namespace

void Camera::ResetStatics() { registry_.Clear(); }

Camera::~Camera() { registry_.Remove(this); }

void Camera::OnEnable() { registry_.Add(this, serial_); }
void Camera::OnDisable() { registry_.Remove(this); }

Camera* Camera::main() {
    for (Camera* c : registry_.items())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    // Clamping the edges instead of the size crops a rect that hangs off the target: x = -0.5 with
    // width 1 gives edges 0 and 0.5, half the target's width.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height + 0.5f); }

float Camera::aspect() const {
    // An empty rect has no usable ratio and could divide by zero, so it counts as square.
    const Rect r = pixelRect();
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        // With size 5 and aspect 1.6 the view spans -8 to 8 across and -5 to 5 up.
        const float h = orthographicSize;
        return glm::ortho(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Matrix4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(glm::quat(t.rotation())) * FLIP_Z;
}

Matrix4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = projectionMatrix() * view;
    // Under perspective w is the distance along forward, so a point level with the camera has w 0;
    // it is put at the viewport centre instead of dividing by zero.
    const Vector2 ndc = clip.w != 0.0f ? Vector2(clip) / clip.w : Vector2(0.0f);
    return {ndc * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Inverts the projection at the given distance; both projections are symmetric.
    const Matrix4 p = projectionMatrix();
    const Vector2 ndc = Vector2(viewport) * 2.0f - 1.0f;
    const float d = viewport.z;
    // Perspective divided x and y by the distance, so undoing it multiplies by d; an orthographic
    // view has no such divide. With a 90 degree field of view p[1][1] is 1, so the top edge at
    // distance 10 gives view y = 10.
    const float scale = orthographic ? 1.0f : d;
    const Vector4 view(ndc.x * scale / p[0][0], ndc.y * scale / p[1][1], -d, 1.0f);
    return Vector3(cameraToWorldMatrix() * view);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    return {r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Two points one unit apart in depth give the direction for both projections: fanning out
    // under perspective, parallel under orthographic.
    const Vector3 a = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    const Vector3 b = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace wl
