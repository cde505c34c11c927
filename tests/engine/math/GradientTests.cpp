/*
 * Checks how a gradient blends or holds its colour and alpha keys, and the limits on setting them.
 * Most tests share one gradient whose colour and alpha keys sit at different times, so a mix-up
 * between the two tracks changes the result. Evaluation is also checked for allocations.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/base/Log.h"
#include "engine/math/Gradient.h"

using namespace wl;

namespace {
// Allows 1e-5 per channel, since blended values are rarely exact in floats.
void ExpectColor(const Color& c, const Color& expected) {
    EXPECT_NEAR(c.r, expected.r, 1e-5f);
    EXPECT_NEAR(c.g, expected.g, 1e-5f);
    EXPECT_NEAR(c.b, expected.b, 1e-5f);
    EXPECT_NEAR(c.a, expected.a, 1e-5f);
}

// Red at 0.2, blue at 0.6, green at 1; alpha 0 at 0.5 and 1 at 0.9 (given out of order).
Gradient ThreeColours(GradientMode mode) {
    Gradient g;
    // Deliberately unsorted, so correct results depend on SetKeys ordering them by time.
    const GradientColorKey colours[] = {{Color::blue(), 0.6f}, {Color::red(), 0.2f}, {Color::green(), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.9f}, {0.0f, 0.5f}};
    g.SetKeys(colours, alphas);
    g.mode = mode;
    return g;
}
}  // namespace

TEST(Gradient, DefaultIsOpaqueWhite) {
    const Gradient g;
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) ExpectColor(g.Evaluate(t), Color::white());
}

TEST(Gradient, BlendsColourAndAlphaSeparatelyAndClampsOutsideKeys) {
    const Gradient g = ThreeColours(GradientMode::Blend);
    struct Case {
        float t;
        Color expected;
    };
    // The tracks blend independently: at 0.6 the colour is exactly the blue key while alpha is
    // (0.6 - 0.5) / (0.9 - 0.5) = 0.25. Before its first key and after its last, a track keeps
    // that key's value.
    const Case cases[] = {{0.0f, {1, 0, 0, 0}},     {0.2f, {1, 0, 0, 0}},      {0.4f, {0.5f, 0, 0.5f, 0}},
                          {0.6f, {0, 0, 1, 0.25f}}, {0.8f, {0, 0.5f, 0.5f, 0.75f}}, {1.0f, {0, 1, 0, 1}},
                          {1.5f, {0, 1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectColor(g.Evaluate(c.t), c.expected);
    }
}

TEST(Gradient, FixedModeHoldsEachKeyUntilTheNext) {
    const Gradient g = ThreeColours(GradientMode::Fixed);
    struct Case {
        float t;
        Color expected;
    };
    // A key takes over exactly at its time: 0.59 is still red and 0.6 is blue. Alpha switches on
    // its own at 0.9, and times before the first key use that key.
    const Case cases[] = {{0.0f, {1, 0, 0, 0}}, {0.59f, {1, 0, 0, 0}}, {0.6f, {0, 0, 1, 0}},
                          {0.95f, {0, 0, 1, 1}}, {1.0f, {0, 1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectColor(g.Evaluate(c.t), c.expected);
    }
}

TEST(Gradient, KeepsAtMostEightKeysAndNeverAllocatesToEvaluate) {
    std::vector<GradientColorKey> colours;
    for (int i = 0; i < 10; ++i) colours.push_back({Color(i / 9.0f, 0, 0), i / 9.0f});
    Gradient g;
    const int warningsBefore = Log::Count(LogType::Warning);
    // Ten keys go in and the first eight stay; the empty alpha list leaves the gradient opaque.
    g.SetKeys(colours, {});
    EXPECT_EQ(g.colorKeys().size(), 8u);
    // One warning covers the whole call, although two keys are dropped.
    EXPECT_EQ(Log::Count(LogType::Warning), warningsBefore + 1);
    // The last kept key is number 7 at time 7/9, so time 1 clamps to its red of 7/9.
    ExpectColor(g.Evaluate(1.0f), Color(7 / 9.0f, 0, 0, 1));

    // Read after SetKeys, so the setup's allocations are not counted.
    const std::size_t before = test::AllocationCount();
    float sum = 0;
    for (int i = 0; i <= 100; ++i) sum += g.Evaluate(i / 100.0f).r;
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_GT(sum, 0.0f);
}
