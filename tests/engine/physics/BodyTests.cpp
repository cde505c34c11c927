// How rigid bodies move in the fixed step.
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace wl::test {
namespace {

TEST_F(PhysicsTest, DynamicBodyFallsAndDriftsByStepIntegration) {
    Physics::Install(engine());  // as the platform may already have: still one step per fixed step
    SceneObject& o = SceneObject::Create("crate");
    Rigidbody& body = o.AddComponent<Rigidbody>();
    body.useGravity = true;
    body.velocity = {3, 0, 0};
    StepFrames(60);
    const float dt = Time::fixedDeltaTime;
    // Velocity first, then position: the fall is g * dt^2 * (1 + 2 + ... + 60).
    EXPECT_NEAR(o.transform().position().x, 3 * 60 * dt, 1e-3f);
    EXPECT_NEAR(o.transform().position().y, -9.81f * dt * dt * (60 * 61 / 2), 1e-3f);
    EXPECT_NEAR(body.velocity.y, -9.81f * 60 * dt, 1e-3f);
}

TEST_F(PhysicsTest, ForcesChangeVelocityByMode) {
    SceneObject& o = SceneObject::Create("boat");
    Rigidbody& body = o.AddComponent<Rigidbody>();
    body.mass = 2;
    body.AddForce({4, 0, 0}, ForceMode::Impulse);
    body.AddForce({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(body.velocity, Vector3(2, 1, 0));
    body.AddForce({0, 0, 120}, ForceMode::Force);  // over one step of 1/60 s
    StepFrames(1);
    EXPECT_NEAR(body.velocity.z, 120 / 2.0f / 60.0f, 1e-4f);
    StepFrames(1);
    EXPECT_NEAR(body.velocity.z, 1.0f, 1e-4f);  // the force was used up
}

TEST_F(PhysicsTest, KinematicBodyIgnoresVelocityAndForcesButTakesMovePosition) {
    SceneObject& o = SceneObject::Create("boat");
    Rigidbody& body = o.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.velocity = {5, 0, 0};
    body.AddForce({0, 100, 0}, ForceMode::Impulse);
    body.MovePosition({1, 2, 3});
    EXPECT_EQ(o.transform().position(), Vector3(0.0f));  // not before the step
    StepFrames(2);
    EXPECT_EQ(o.transform().position(), Vector3(1, 2, 3));
}

TEST_F(PhysicsTest, AutoSimulationOffLeavesStepsToTheGame) {
    Physics::autoSimulation = false;
    SceneObject& o = SceneObject::Create("crate");
    o.AddComponent<Rigidbody>().velocity = {1, 0, 0};
    StepFrames(3);
    EXPECT_EQ(o.transform().position().x, 0);
    Physics::Simulate(0.5f);
    EXPECT_NEAR(o.transform().position().x, 0.5f, 1e-6f);
}

}  // namespace
}  // namespace wl::test
