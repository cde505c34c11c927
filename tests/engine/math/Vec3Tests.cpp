/*
 * Checks the vector helpers against small cases worked by hand, including steps past the target, a
 * negative length limit and the handedness of the axes.
 */
#include <gtest/gtest.h>

#include "engine/math/Vec3.h"

using namespace wl;

TEST(Vec3, MoveTowardsStopsOnTargetAndClampMagnitudeKeepsDirection) {
    // The target is 5 away, so a step of 2 covers 2/5 of (3,4,0).
    EXPECT_EQ(Vec3::MoveTowards(Vec3::zero(), Vector3(3, 4, 0), 2), Vector3(1.2f, 1.6f, 0));
    EXPECT_EQ(Vec3::MoveTowards(Vec3::zero(), Vector3(3, 4, 0), 9), Vector3(3, 4, 0));
    EXPECT_EQ(Vec3::MoveTowards(Vec3::one(), Vec3::one(), 1), Vec3::one());
    EXPECT_EQ(Vec3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2));
    EXPECT_EQ(Vec3::ClampMagnitude(Vector3(0, 1, 0), 2), Vector3(0, 1, 0));
    EXPECT_EQ(Vec3::ClampMagnitude(Vector3(0, 1, 0), -1), Vec3::zero());
    EXPECT_EQ(Vec3::Lerp(Vec3::zero(), Vec3::forward(), 3), Vec3::forward());
    EXPECT_FLOAT_EQ(Vec3::Distance(Vec3::left(), Vec3::right()), 2);
    EXPECT_EQ(glm::cross(Vec3::up(), Vec3::forward()), Vec3::right());
}
