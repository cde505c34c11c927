/*
 * Moves the sea, rocks and coins past a boat that keeps its z and only shifts sideways. OnStart
 * lays the wake out straight, then OnUpdate scrolls the water, steers the boat and redraws the
 * wake, in that order, because the wake starts from the boat's new x. Water offset, drifting
 * objects and wake samples advance by the same SPEED * dt, so a change of speed keeps them in
 * step.
 */
#include "platform/sdl/DemoPilot.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace wl {

void DemoPilot::OnStart() {
    history_.assign(WAKE_POINTS, boat ? boat->position().x : 0.0f);
    if (!wake) return;
    wake->SetPositionCount(WAKE_POINTS);
    const Vector3 stern = boat ? boat->position() + Vector3(0, 0.05f, -1.2f) : Vector3(0.0f);
    for (int i = 0; i < WAKE_POINTS; ++i) wake->SetPosition(i, stern - Vector3(0, 0, WAKE_SPACING * i));
}

float DemoPilot::TargetX() const {
    // A finger or the held mouse steers towards the point under it on the sea.
    if (Input::GetMouseButton(0) && Camera::main()) {
        const Ray ray = Camera::main()->ScreenPointToRay(Input::mousePosition());
        // Only a ray pointing down meets the plane y = 0 in front of the camera. From height 15
        // with a y direction of -0.6, t is 25.
        if (ray.direction.y < -1e-4f) {
            const float t = -ray.origin.y / ray.direction.y;
            return std::clamp(ray.origin.x + ray.direction.x * t, -HALF_WIDTH, HALF_WIDTH);
        }
    }
    // Keys aim relative to the boat, so with no key held the target is its own x. The sum can pass
    // HALF_WIDTH; OnUpdate clamps it.
    return boatX_ + Input::GetAxis("Horizontal") * HALF_WIDTH * 0.5f;
}

void DemoPilot::OnUpdate() {
    const float dt = Time::deltaTime;
    offset_ += SPEED * dt;
    Shader::SetGlobalFloat("_WaterOffsetY", offset_);

    for (Ref<Transform>& t : drifting) {
        if (!t) continue;
        Vector3 p = t->position();
        p.z -= SPEED * dt;
        if (p.z < WRAP_BEHIND) {
            p.z += WRAP_LENGTH;
            p.x = random_.Range(-HALF_WIDTH, HALF_WIDTH);
        }
        t->SetPosition(p);
    }
    for (Ref<Transform>& t : spinning)
        if (t) t->Rotate(Vector3(0, 180.0f * dt, 0), true);

    if (!boat) return;
    const float target = std::clamp(TargetX(), -HALF_WIDTH, HALF_WIDTH);
    const float previous = boatX_;
    // The cap at 1 keeps a long frame from overshooting the target.
    boatX_ = Mathf::Lerp(boatX_, target, std::min(1.0f, dt * 4.0f));
    Vector3 p = boat->position();
    p.x = boatX_;
    boat->SetPosition(p);
    // The turn is the sideways speed times 4 degrees, so 2 units per second gives 8. The floor
    // under dt avoids a division by zero.
    boat->SetLocalEulerAngles(Vector3(0, (boatX_ - previous) / std::max(dt, 1e-4f) * 4.0f, 0));

    if (!wake) return;
    // The wake stays on the water as the sea goes by: the boat's sideways
    // position is sampled every WAKE_SPACING of travel and each sample
    // drifts back with the water.
    travelled_ += SPEED * dt;
    // A long frame may cross several spacings and adds a sample for each. The remainder stays in
    // travelled_, so a sample moving from point 1 to point 2 keeps its place on the water.
    while (travelled_ >= WAKE_SPACING) {
        travelled_ -= WAKE_SPACING;
        history_.insert(history_.begin(), boatX_);
        history_.resize(WAKE_POINTS, boatX_);
    }
    const Vector3 stern = p + Vector3(0, 0.05f, -1.2f);
    wake->SetPosition(0, stern);
    for (int i = 1; i < wake->positionCount(); ++i) {
        const float x = history_[static_cast<std::size_t>(std::min(i - 1, WAKE_POINTS - 1))];
        wake->SetPosition(i, Vector3(x, stern.y, stern.z - travelled_ - WAKE_SPACING * static_cast<float>(i - 1)));
    }
}

}  // namespace wl
