/*
 * Checks the scalar math helpers: rounding, interpolation, wrapping of times and angles, damping
 * and approximate equality. The functions are mostly tried on tables of inputs chosen at edges
 * such as halves, negatives, equal ends and exact multiples. Damping runs over many steps, because
 * it carries a velocity from one call to the next.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

using namespace wl;

TEST(Mathf, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // Exact halves go to the even side, so 1.5 and 2.5 both give 2; other values go to the nearest
    // integer.
    const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                          {0.49f, 0}, {0.51f, 1}, {2.51f, 3}, {-2.51f, -3}, {7.0f, 7}, {0.0f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // A result of -0.0 for -0.5 would also pass, since it compares equal to 0.
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, InterpolationClampsAndInverseLerpHandlesEqualEnds) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // Reversed ends work too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4, 2, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
    // Equal ends would divide zero by zero, so the answer is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(Mathf, WrapsTimesAndAngles) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Negative times wrap upward: -0.5 repeats to 1.5. At exactly 2, Repeat restarts at 0 while
    // PingPong reaches its peak of 2.
    const Case cases[] = {{0.5f, 2, 0.5f, 0.5f}, {2.5f, 2, 0.5f, 1.5f}, {4.5f, 2, 0.5f, 0.5f},
                          {-0.5f, 2, 1.5f, 0.5f}, {-2.5f, 2, 1.5f, 1.5f}, {2.0f, 2, 0.0f, 2.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
    const float tinyNegative = -1e-9f;
    // Adding 360 to such a tiny negative rounds to 360 in float, yet the result must stay below
    // the length.
    EXPECT_LT(Mathf::Repeat(tinyNegative, 360), 360.0f);

    struct AngleCase {
        float from, to, delta;
    };
    // The shortest turn is signed and a half turn counts as +180, so 190 degrees ahead becomes
    // -170.
    const AngleCase angles[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 190, -170}, {720, 5, 5}, {-90, 90, 180}};
    for (const AngleCase& c : angles) EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << "->" << c.to;
    // The result is not wrapped: 350 plus half of 20 is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    // The step exceeds the 20 degrees left, so the target comes back as given, 10 rather than 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
    EXPECT_EQ(Mathf::MoveTowards(0, 1, 5), 1);
    EXPECT_EQ(Mathf::MoveTowards(0, -1, 0.25f), -0.25f);
}

TEST(Mathf, SmoothDampSettlesWithoutOvershootAndRespectsMaxSpeed) {
    struct Case {
        float deltaTime;
    };
    // The longer steps far exceed the 0.3 smoothing time, where overshoot is most likely.
    for (const Case c : {Case{1.0f / 60.0f}, Case{0.5f}, Case{3.0f}}) {
        float value = 0, velocity = 0;
        for (int i = 0; i < 600; ++i) {
            // velocity is updated by each call and must be passed on unchanged to the next.
            value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::INF, c.deltaTime);
            ASSERT_LE(value, 10.0f) << "frame " << i << " dt " << c.deltaTime;
        }
        EXPECT_NEAR(value, 10, 1e-3f) << c.deltaTime;
    }
    float value = 0, velocity = 0;
    const float dt = 0.1f;
    for (int i = 0; i < 5; ++i) {
        const float before = value;
        value = Mathf::SmoothDamp(value, 100, velocity, 1.0f, 2.0f, dt);
        // At speed 2 and a step of 0.1 the value may move at most 0.2, however distant the target.
        EXPECT_LE(value - before, 2.0f * dt + 1e-4f);
    }
    // A zero time step leaves the value where it was.
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.3f, Mathf::INF, 0.0f), 3);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + Mathf::EPSILON));
    // A gap of 0.5 passes because it is tiny relative to a million, while 0.001 next to 1 does
    // not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // Near zero a relative tolerance would vanish, so a small absolute one applies, somewhere
    // between 1e-7 and 1e-5.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-5f));
}
