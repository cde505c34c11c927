#pragma once
// Small scenery behaviours designers attach to make the scene feel alive:
// bobbing, spinning, and pinning a rotation or a position.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace wl {

// Bobs along z (in and out of the water) on a sine.
class Float : public Component {
public:
    float rate = 1;
    float amplitude = 0.2f;
    float startOffset = 0;
    bool randomizeOffset = false;
    float startHeight = 0;

    void OnStart() override;
    void OnUpdate() override;

private:
    float startTime_ = 0;
};

// Keeps its world rotation while the parents turn.
class FixRotation : public Component {
public:
    Quaternion originalRot;
    void OnStart() override { originalRot = transform().rotation(); }
    void OnUpdate() override { transform().SetRotation(originalRot); }
};

// Spins about its own axes.
class RotateOverTime : public Component {
public:
    float rate = 1;
    Vector3 amt{0, 0, 90};
    void OnUpdate() override;
};

// Stays where it started even when its parent moves.
class StayAtPosition : public Component {
public:
    Vector3 _pos{0.0f};
    void OnStart() override { _pos = transform().position(); }
    void OnLateUpdate() override { transform().SetPosition(_pos); }
};

}  // namespace wl
