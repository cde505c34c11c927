/*
 * Checks how transforms combine through a parent and how frame time is derived from the clock. The
 * transform test sets world and local values on a small hierarchy and reads them back in the other
 * space. The time test sets the platform clock's step and the time scale before stepping, since
 * both feed the next frame's values.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {
// Compares each component within 1e-4, because rotations leave small rounding errors.
bool Near(const Vector3& a, const Vector3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class TransformAndTime : public test::HeadlessGame {};
}  // namespace

TEST_F(TransformAndTime, WorldValuesComposeThroughTheHierarchy) {
    auto& parent = SceneObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale(Vector3(2));
    auto& child = SceneObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    // +X rotated 90 degrees about Y points along -Z, doubled by the scale.
    EXPECT_TRUE(Near(child.transform().position(), {10, 0, -2}));
    EXPECT_TRUE(Near(child.transform().lossyScale(), Vector3(2)));

    // A world position is stored as a local one by undoing the parent: (0,5,0) minus (10,0,0) is
    // (-10,5,0), which unrotated is (0,5,-10) and halved is (0,2.5,-5).
    child.transform().SetPosition({0, 5, 0});
    EXPECT_TRUE(Near(child.transform().position(), {0, 5, 0}));
    EXPECT_TRUE(Near(parent.transform().InverseTransformPoint({0, 5, 0}), child.transform().localPosition()));

    // Reparenting keeps the world pose; a cycle is refused.
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(Near(child.transform().position(), {0, 5, 0}));
    EXPECT_TRUE(Near(child.transform().lossyScale(), Vector3(2)));
    // The child must be attached again first, or the next call would not form a cycle.
    child.transform().SetParent(&parent.transform());
    parent.transform().SetParent(&child.transform());
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST_F(TransformAndTime, DeltaTimeIsCappedAndScaledWhileUnscaledTimeIsNot) {
    platform().clock().SetStep(1.0);
    Time::timeScale = 0.5f;
    StepFrames(1);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f);
    // The cap comes before the scale, so half of the capped step remains, while the unscaled value
    // keeps the full second.
    EXPECT_FLOAT_EQ(Time::deltaTime, Time::MAX_DELTA_TIME * 0.5f);
    EXPECT_FLOAT_EQ(Time::time, Time::MAX_DELTA_TIME * 0.5f);
    EXPECT_EQ(Time::frameCount, 1);
    platform().clock().SetStep(0.01);
    Time::timeScale = 1;
    // The smoothed value still carries the long first frame, so it needs many short frames to
    // settle near 0.01.
    StepFrames(50);
    EXPECT_NEAR(Time::smoothDeltaTime, 0.01f, 1e-4f);
}
