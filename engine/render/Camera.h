#pragma once
// A view into the world, and the conversions between world, viewport
// (0..1 from the bottom-left of the camera's rect) and screen pixels.
//
// Conventions: the camera looks along its transform's forward (+Z) with its
// up (+Y) up the screen and its right (+X) to the right of the screen. The
// view matrix maps those onto GLM's right-handed view space (+X, +Y, -Z) so
// the standard GLM projections apply; that is a mirror, so triangles whose
// (b - a) x (c - a) faces the camera appear clockwise on screen and the
// backend culls accordingly. Viewport and screen points carry in z the
// distance from the camera along its forward.
#include <cstdint>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

namespace wl {

class RenderTexture;

class Camera : public Component {
public:
    Camera() : serial_(EnabledRegistry<Camera>::NextSerial()) {}
    ~Camera() override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, in creation order (the backend sorts by depth).
    static const std::vector<Camera*>& allCameras() { return registry_.items(); }
    static int allCamerasCount() { return static_cast<int>(registry_.items().size()); }

    bool orthographic = false;
    float fieldOfView = 60.0f;       // vertical, degrees
    float orthographicSize = 5.0f;   // half the view height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport on the target
    int cullingMask = ~0;               // layers drawn, one bit per layer
    float depth = 0.0f;                 // lower draws first
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    RenderTexture* targetTexture = nullptr;  // not owned; null draws to the screen

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1) != 0; }

    // The rect in pixels of the target (the texture, else the screen).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4 projectionMatrix() const;
    Matrix4 worldToCameraMatrix() const;
    Matrix4 cameraToWorldMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point (z ignored).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;

    WL_STATICS_RESET(Camera);

private:
    static inline EnabledRegistry<Camera> registry_;
    std::uint64_t serial_;
};

}  // namespace wl
