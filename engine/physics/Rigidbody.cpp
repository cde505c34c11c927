/*
 * Turns forces, requested moves and velocity into transform changes. AddForce either alters
 * velocity at once or adds to an acceleration that the next Integrate uses and clears. Enabled
 * bodies are registered with Physics, whose Simulate calls Integrate.
 */
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace wl {

Rigidbody::~Rigidbody() { Physics::Unregister(*this); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    // A mass of zero or less makes Force and Impulse do nothing.
    const float invMass = mass > 0 ? 1.0f / mass : 0.0f;
    switch (mode) {
        case ForceMode::Force: accumulatedAcceleration_ += force * invMass; break;
        case ForceMode::Acceleration: accumulatedAcceleration_ += force; break;
        case ForceMode::Impulse: velocity += force * invMass; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::OnEnable() { Physics::Register(*this); }

void Rigidbody::OnDisable() { Physics::Unregister(*this); }

void Rigidbody::Integrate(float dt, const Vector3& gravity) {
    Transform& t = transform();
    // Requested poses come first, so a non-kinematic body moves on from there.
    if (pendingPosition_) t.SetPosition(*pendingPosition_);
    if (pendingRotation_) t.SetRotation(*pendingRotation_);
    pendingPosition_.reset();
    pendingRotation_.reset();
    if (isKinematic) {
        accumulatedAcceleration_ = Vector3(0.0f);
        return;
    }
    // Velocity changes before position: from rest, an acceleration of 10 over 0.02 seconds gives
    // 0.2, then a move of 0.004.
    velocity += (accumulatedAcceleration_ + (useGravity ? gravity : Vector3(0.0f))) * dt;
    accumulatedAcceleration_ = Vector3(0.0f);
    t.SetPosition(t.position() + velocity * dt);
    const float speed = glm::length(angularVelocity);
    if (speed > 0)
        t.SetRotation(Quaternion::Normalize(
            Quaternion::AngleAxis(glm::degrees(speed * dt), angularVelocity / speed) * t.rotation()));
}

}  // namespace wl
