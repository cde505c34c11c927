// The easing curves: exact ends, the right curve behind each name, and overshoot.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Easing.h"

using namespace wl;

namespace {
// This list is kept by hand: a curve missing from it is skipped by the end-point test below
// without any failure.
constexpr Ease ALL[] = {Ease::Default,    Ease::Linear,     Ease::InSine,      Ease::OutSine,      Ease::InOutSine,
                        Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,   Ease::InCubic,      Ease::OutCubic,
                        Ease::InOutCubic, Ease::InBack,     Ease::OutBack,     Ease::InOutBack,    Ease::InElastic,
                        Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,    Ease::InOutBounce,
                        Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo};
}  // namespace

// The ends are compared exactly, not within a tolerance, so a tween that finishes at t = 1 lands
// on its end value with no rounding left over.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : ALL) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Just inside the ends the curves are continuous with them.
        EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.0f, 2e-3f);
        // The tolerance has to leave room for the exponential curves: 2^(10(t - 1)) just above t =
        // 0 is about 2^-10 = 0.00098, already half of 2e-3.
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-4f), 1.0f, 2e-3f);
    }
}

TEST(Easing, EachNameHasItsCurve) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Most entries can be checked by hand. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and at 0.75 it
    // mirrors to 1 - 0.125 = 0.875. An Out curve is its In curve turned round: InElastic gives
    // -0.25 at 0.9, so OutElastic gives 1.25 at 0.1.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InElastic, 0.9f, -0.25f},
        {Ease::OutElastic, 0.1f, 1.25f},    {Ease::InOutElastic, 0.25f, 0.0119694f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InOutExpo, 0.25f, 0.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(Easing, DefaultIsOutQuad) {
    EXPECT_EQ(Easing::Resolve(Ease::Default), Ease::OutQuad);
    EXPECT_EQ(Easing::Evaluate(Ease::Default, 0.3f), Easing::Evaluate(Ease::OutQuad, 0.3f));
}

TEST(Easing, OutBackOvershootsByTheClassicTenPercent) {
    float peak = 0;
    // The peak lies near t = 0.58, between the ends, so the curve is sampled in steps of 0.001,
    // fine enough to miss the top by far less than the tolerance.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Easing::Evaluate(Ease::OutBack, static_cast<float>(i) / 1000));
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
}
