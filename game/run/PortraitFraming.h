#pragma once
// Frames the main camera's view like the portrait phone screen the game is
// laid out for, whatever the window's shape. A window wider than the portrait
// frame keeps the vertical view and shows more sea at the sides, while the
// play field stays the portrait frame's width in the middle; a narrower one
// opens the view up, so the field's whole width stays in sight and it reaches
// further up and down. At the portrait frame's own shape nothing changes.
#include "engine/core/Component.h"

namespace wl {

class Camera;

class PortraitFraming : public Component {
public:
    // The shape the game is laid out for: 540x960, 720x1280, 1080x1920.
    static constexpr float REFERENCE_ASPECT = 9.0f / 16.0f;

    float referenceAspect = REFERENCE_ASPECT;
    // The camera's vertical field of view at the reference shape, in degrees.
    float referenceFieldOfView = 60.0f;

    // The vertical field of view that keeps the reference frame's width in
    // sight at `aspect` (width over height).
    static float FieldOfViewFor(float referenceFieldOfView, float referenceAspect, float aspect);
    // How much of the view's width the play field takes, centred: 1 up to the
    // reference shape, less on a wider window.
    static float FieldWidthShare(float referenceAspect, float aspect);

    // Sets the camera's field of view for the screen's current shape.
    void Apply();
    // The play field's share of the view at the camera's current shape.
    float fieldWidthShare() const;

    void OnCreate() override { Apply(); }
    // After every update, so a resize in the frame is drawn with its framing.
    void OnLateUpdate() override { Apply(); }

private:
    Camera* camera() const;
};

}  // namespace wl
