/*
 * Checks curve evaluation, wrapping outside the keys, key editing and freedom from allocation.
 * Curves are built from keys or factories and sampled at times whose values can be worked out by
 * hand. The editing test follows the indices returned by each change, because later calls depend
 * on the order the earlier ones left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AllocationCounter.h"
#include "engine/math/AnimationCurve.h"

using namespace wl;

namespace {
constexpr float INF = std::numeric_limits<float>::infinity();
}

TEST(AnimationCurve, HermitePassesThroughKeysAndScalesTangentsBySegmentLength) {
    // Arguments are time, value, incoming slope and outgoing slope. At time 1 each slope adds
    // 0.125 times the segment length 2, so 0.25 + 0.25 = 0.5; without the length factor the hump
    // would be half as high.
    const AnimationCurve curve{Keyframe(0, 0, 0, 1), Keyframe(2, 0, -1, 0), Keyframe(3, 5, 0, 0)};
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(3), 5);
    // Slopes +1 then -1 over a 2-long segment: a symmetric hump of height 0.5.
    EXPECT_NEAR(curve.Evaluate(1), 0.5f, 1e-5f);
    // Close to the first key, value over time approximates the outgoing slope, 1.
    EXPECT_NEAR(curve.Evaluate(1e-3f) / 1e-3f, 1.0f, 1e-2f);
    // Zero tangents: the smoothstep shape.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, LinearAndConstantFactories) {
    const AnimationCurve line = AnimationCurve::Linear(1, 10, 5, 2);
    // The slope is (2 - 10) / (5 - 1) = -2 per unit, starting from 10 at time 1.
    for (float t : {1.0f, 1.5f, 2.0f, 3.3f, 4.9f, 5.0f}) EXPECT_NEAR(line.Evaluate(t), 10 - 2 * (t - 1), 1e-4f) << t;
    const AnimationCurve flat = AnimationCurve::Constant(0, 4, 7);
    for (float t : {-1.0f, 0.0f, 2.0f, 4.0f, 9.0f}) EXPECT_EQ(flat.Evaluate(t), 7) << t;
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    // An infinite outgoing slope makes a step: the value stays 1 right up to the next key and
    // becomes 3 exactly on it.
    const AnimationCurve stepOut{Keyframe(0, 1, 0, INF), Keyframe(1, 3, 0, 0), Keyframe(2, 0)};
    EXPECT_EQ(stepOut.Evaluate(0.5f), 1);
    EXPECT_EQ(stepOut.Evaluate(0.999f), 1);
    EXPECT_EQ(stepOut.Evaluate(1.0f), 3);
    // An infinite incoming slope on the right key has the same effect, even when negative.
    const AnimationCurve stepIn{Keyframe(0, 1), Keyframe(1, 3, -INF, 0)};
    EXPECT_EQ(stepIn.Evaluate(0.5f), 1);
    EXPECT_EQ(stepIn.Evaluate(1.0f), 3);
}

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
    // Value equals t - 1 on the keyed range [1, 3].
    struct Case {
        WrapMode pre, post;
        float t, expected;
    };
    // The range is 2 long. Looping 0.5 lands on 2.5, value 1.5; ping-pong reflects it at the first
    // key to 1.5, value 0.5.
    const Case cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, -5, 0},       {WrapMode::Clamp, WrapMode::Clamp, 8, 2},
        {WrapMode::Loop, WrapMode::Clamp, 0.5f, 1.5f},   {WrapMode::Loop, WrapMode::Clamp, -2.5f, 0.5f},
        {WrapMode::Clamp, WrapMode::Loop, 3.5f, 0.5f},   {WrapMode::Clamp, WrapMode::Loop, 8.25f, 1.25f},
        {WrapMode::PingPong, WrapMode::Clamp, 0.5f, 0.5f}, {WrapMode::PingPong, WrapMode::Clamp, -1.5f, 1.5f},
        {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 1.5f}, {WrapMode::Clamp, WrapMode::PingPong, 5.5f, 0.5f},
        // Each side follows its own mode only.
        {WrapMode::Loop, WrapMode::PingPong, 3.5f, 1.5f}, {WrapMode::PingPong, WrapMode::Loop, 3.5f, 0.5f},
        {WrapMode::Loop, WrapMode::Clamp, 9, 2},         {WrapMode::Clamp, WrapMode::Loop, -9, 0},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-4f)
            << "t " << c.t << " pre " << static_cast<int>(c.pre) << " post " << static_cast<int>(c.post);
    }
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(3), 0);
    curve.AddKey(2, 4);
    curve.postWrapMode = WrapMode::Loop;
    // One key spans no time, so there is no length to loop over and its value holds everywhere.
    for (float t : {-10.0f, 2.0f, 50.0f}) EXPECT_EQ(curve.Evaluate(t), 4);
    curve.AddKey(3, 0);
    // NaN cannot be placed among the keys; it yields the first key's value instead of spreading
    // into the result.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 4);
}

TEST(AnimationCurve, EditingKeepsKeysSortedAndRefusesDuplicateTimes) {
    AnimationCurve curve;
    // AddKey returns the index where the key lands after sorting, so adding time 0 after time 2
    // also gives 0.
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    EXPECT_EQ(curve.length(), 3);

    // Moving time 0 to 5 re-sorts the keys: the other two shift down and the moved one ends at
    // index 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(5, 50)), 2);
    EXPECT_EQ(curve.keys()[0], Keyframe(1, 10));
    EXPECT_EQ(curve.keys()[2], Keyframe(5, 50));
    // Time 2 belongs to another key, so the move is refused and key 0 stays as it was.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 0)), -1);
    EXPECT_EQ(curve.keys()[0], Keyframe(1, 10));
    // Keeping its own time is not a duplicate, so only the value changes.
    EXPECT_EQ(curve.MoveKey(1, Keyframe(2, 25)), 1);
    EXPECT_EQ(curve.keys()[1].value, 25);
    EXPECT_EQ(curve.MoveKey(7, Keyframe(9, 0)), -1);

    curve.RemoveKey(0);
    // Indices outside the list are ignored, so just the first removal counts.
    curve.RemoveKey(-1);
    curve.RemoveKey(5);
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[0].time, 2);
    EXPECT_EQ(curve.keys()[1].time, 5);
}

TEST(AnimationCurve, EvaluateDoesNotAllocate) {
    AnimationCurve curve{Keyframe(0, 0), Keyframe(1, 2, 1, 1), Keyframe(3, -1)};
    curve.preWrapMode = WrapMode::PingPong;
    curve.postWrapMode = WrapMode::Loop;
    // Read after the curve is built, so that only evaluation is measured.
    const std::size_t before = test::AllocationCount();
    float sum = 0;
    // Covers times from -10 to 9.9, so both wrap modes and the keyed range 0 to 3 are exercised.
    for (int i = -100; i < 100; ++i) sum += curve.Evaluate(static_cast<float>(i) * 0.1f);
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_TRUE(std::isfinite(sum));
}
