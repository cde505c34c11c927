#pragma once
// Makes an object take part in physics: contacts are only reported when at
// least one side has a body. Kinematic bodies (the boat) are moved by their
// transform or MovePosition; the others are moved by velocity and forces.
#include <cstddef>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace wl {

enum class ForceMode {
    Force,           // mass * distance / s^2, applied over the step
    Acceleration,    // distance / s^2, ignoring mass
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s, at once, ignoring mass
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    Vector3 velocity{0.0f};
    Vector3 angularVelocity{0.0f};  // radians per second about each world axis
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = false;

    // Moves the body there at the next physics step.
    void MovePosition(const Vector3& position) { pendingPosition_ = position; }
    void MoveRotation(const Quaternion& rotation) { pendingRotation_ = rotation; }
    // Ignored by kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    static constexpr std::size_t UNREGISTERED = static_cast<std::size_t>(-1);

    void Integrate(float dt, const Vector3& gravity);

    std::size_t registryIndex_ = UNREGISTERED;
    Vector3 accumulatedAcceleration_{0.0f};
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
};

}  // namespace wl
