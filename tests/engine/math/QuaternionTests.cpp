/*
 * Checks the quaternion operations in degrees against rotations worked out by hand or built from
 * simple axis turns. Results are mostly compared by the angle between two rotations or by where
 * they send a vector, not by components, because q and -q stand for the same rotation.
 * Table-driven tests run ordinary inputs beside awkward ones such as zero vectors, opposite
 * directions and angles past a full turn. The tests share two small helpers and no state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

using namespace wl;

namespace {
// A single NaN or infinite component makes this false, which is how a division by a zero length
// shows up.
bool Finite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
// Compares per component with an absolute tolerance, so it suits vectors of roughly unit size. A
// failure is reported at a line in here, not at the caller's.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts on a vector first, so this product turns 50 about Z, then 30 about
    // X, then 40 about Y.
    const Quaternion expected = Quaternion::AngleAxis(40, Vec3::up()) * Quaternion::AngleAxis(30, Vec3::right()) *
                                Quaternion::AngleAxis(50, Vec3::forward());
    EXPECT_LT(Quaternion::Angle(q, expected), 1e-3f);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in, out;
    };
    // The output may differ from the input but must be the same rotation. An X turn of 190 lies
    // outside the -90 to 90 span, so it comes back as X 350 (that is -10) with Y and Z both turned
    // by 180.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}},    {{-10, -20, -30}, {350, 340, 330}},
        {{80, 170, 260}, {80, 170, 260}}, {{300, 45, 90}, {300, 45, 90}},  {{0, 359, 0}, {0, 359, 0}},
        {{0, 720, 0}, {0, 0, 0}},         {{190, 0, 0}, {350, 180, 180}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // Wraps the difference into -180 to 180, so that 359.99 counts as close to 0: 359.99 -
            // 0 + 540 = 899.99, modulo 360 is 179.99, minus 180 is -0.01. Adding 540 keeps the
            // argument of fmod positive.
            EXPECT_NEAR(std::fmod(e[i] - c.out[i] + 540.0f, 360.0f) - 180.0f, 0.0f, 0.05f)
                << "axis " << i << " of (" << c.in.x << "," << c.in.y << "," << c.in.z << ")";
        }
    }
    // At X = +/-90 the Y and Z turns merge; the angles must still rebuild the rotation.
    for (const Vector3 gimbal : {Vector3(90, 30, 20), Vector3(-90, 10, 50)}) {
        // At X = 90 only Y - Z matters (here 10), and at X = -90 only Y + Z (here 60), so the
        // single angles can't be compared with the input.
        const Quaternion q = Quaternion::Euler(gimbal);
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(q.eulerAngles())), 0.1f);
    }
}

TEST(Quaternion, LookRotationPointsZAlongForwardAndKeepsUp) {
    struct Case {
        Vector3 forward, up;
    };
    // Neither vector has to be of unit length, and up need not be perpendicular to forward. For
    // forward (0,1,1) and up (0,0,-1) the resulting up is (0, 0.707, -0.707).
    const Case cases[] = {{{0, 0, 1}, {0, 1, 0}},   {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -3}, {0, 1, 0}},
                          {{1, 2, 3}, {0, 1, 0}},   {{0, 0, 1}, {1, 0, 0}},  {{-1, -1, 0}, {0, 2, 0}},
                          {{0, 1, 1}, {0, 0, -1}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = glm::normalize(c.forward);
        ExpectNear(q * Vec3::forward(), f);
        const Vector3 up = q * Vec3::up();
        // Up is the given up with its forward part removed.
        const Vector3 wanted = glm::normalize(c.up - f * glm::dot(c.up, f));
        ExpectNear(up, wanted);
    }
    EXPECT_EQ(Quaternion::LookRotation(Vec3::forward()), Quaternion::identity());
}

TEST(Quaternion, LookRotationDegenerateInputsStayFinite) {
    EXPECT_EQ(Quaternion::LookRotation(Vec3::zero()), Quaternion::identity());
    // A forward this short counts as zero; normalizing it would only magnify noise.
    EXPECT_EQ(Quaternion::LookRotation(Vector3(1e-9f, 0, 0)), Quaternion::identity());
    for (const Vector3 forward : {Vec3::up(), Vec3::down(), Vector3(0, 5, 0)}) {
        // An up that is parallel, opposite or zero gives no sideways axis, since its cross product
        // with forward vanishes. The roll is then a free choice, so only the forward direction and
        // unit length are checked.
        for (const Vector3 up : {Vec3::up(), Vec3::zero()}) {
            const Quaternion q = Quaternion::LookRotation(forward, up);
            ASSERT_TRUE(Finite(q));
            ExpectNear(q * Vec3::forward(), glm::normalize(forward));
            EXPECT_NEAR(glm::length(glm::quat(q)), 1.0f, 1e-5f);
        }
    }
}

TEST(Quaternion, FromToRotationIncludingOppositeDirections) {
    struct Case {
        Vector3 from, to;
    };
    // For exactly opposite directions the cross product is zero and many half turns are correct,
    // so the test checks where the vector lands and not which axis was used.
    const Case cases[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 2}, {0, 0, 5}}, {{1, 0, 0}, {-1, 0, 0}},
                          {{0, 1, 0}, {0, -3, 0}}, {{1, 2, 3}, {-3, 1, 2}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ASSERT_TRUE(Finite(q));
        ExpectNear(q * glm::normalize(c.from), glm::normalize(c.to));
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vec3::zero(), Vec3::up()), Quaternion::identity());
}

TEST(Quaternion, RotateTowardsStepsByTheLimitAndNeverOvershoots) {
    const Quaternion target = Quaternion::Euler(0, 170, 0);
    Quaternion q = Quaternion::identity();
    float previous = Quaternion::Angle(q, target);
    // The remaining angle runs 170, 140, 110, 80, 50, 20, 0, so the target is reached on the sixth
    // step and the last four must stay there.
    for (int step = 0; step < 10; ++step) {
        q = Quaternion::RotateTowards(q, target, 30);
        const float remaining = Quaternion::Angle(q, target);
        EXPECT_NEAR(remaining, std::max(0.0f, previous - 30.0f), 1e-2f) << "step " << step;
        previous = remaining;
    }
    EXPECT_EQ(q, target);
    EXPECT_EQ(Quaternion::RotateTowards(q, target, 30), target);
    // A limit of zero must leave the start unchanged.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(Quaternion::identity(), target, 0), Quaternion::identity()),
                0.0f, 1e-3f);
}

TEST(Quaternion, SlerpTakesTheShortArcAndClampsT) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vec3::up());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vec3::up())), 0, 1e-2f);
    // Slerp holds t within 0 to 1, so 2 gives b and -1 gives a, while the unclamped form carries
    // on to 1.5 * 90 = 135 degrees.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, 2.0f), b), 0, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, b, -1.0f), a), 0, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::AngleAxis(135, Vec3::up())), 0, 1e-2f);
    // -b is the same rotation; the path must still be the 45-degree short one.
    const Quaternion negB(-b.w, -b.x, -b.y, -b.z);
    // Without flipping the sign of one end, the midpoint would be 135 degrees the other way round,
    // half a turn from the expected result.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vec3::up())), 0, 1e-2f);
}

TEST(Quaternion, AngleInverseAndNormalize) {
    // The cosine of half of 0.01 degrees rounds to 1 in a float, so an angle taken from the arc
    // cosine of the dot product alone would come out as 0 and fail.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.01f, Vec3::right())), 0.01f, 1e-4f);
    // The angle is measured the short way round: 270 one way is 90 the other.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(270, Vec3::right())), 90, 1e-3f);
    const Quaternion q = Quaternion::Euler(12, 34, 56);
    EXPECT_NEAR(Quaternion::Angle(q * Quaternion::Inverse(q), Quaternion::identity()), 0, 1e-3f);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    // A zero quaternion has no length to divide by, so identity is the agreed result in place of
    // NaN.
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity());
    const Quaternion n = Quaternion::Normalize(Quaternion(2, 0, 0, 0));
    EXPECT_EQ(n, Quaternion::identity());
}
