/*
 * Pins down the random stream: its exact output for given seeds, the ends of its float and integer
 * ranges, its unit shapes, and the saving and restoring of state. Rare draws are forced by
 * building a state that yields a chosen raw value, while the broader checks draw many times from a
 * stream with a known start. The last test uses the shared static generator, which other code can
 * also advance, so it sets that state itself before comparing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/math/Random.h"

using namespace wl;

namespace {
// Takes the stream by reference, so the draws advance the caller's stream.
std::vector<float> Draws(RandomStream& s, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(s.Value());
    return out;
}

// A state whose next raw draw is `result`: xoshiro128** outputs rotl(w1 * 5, 7) * 9,
// which is invertible (5 and 9 are odd).
RandomStream::State StateYielding(std::uint32_t result) {
    // These are the inverses of 9 and 5 modulo 2^32: 9 * 0x38E38E39 = 2 * 2^32 + 1, which wraps to
    // 1. Multiplying by them undoes the generator's multiplications.
    const std::uint32_t inv9 = 0x38E38E39u, inv5 = 0xCCCCCCCDu;
    const std::uint32_t r = result * inv9;
    // Rotating right by 7 undoes the rotation left by 7. The steps run in the reverse of the
    // output order.
    const std::uint32_t w1 = ((r >> 7) | (r << 25)) * inv5;
    // The other words are nonzero, so the state is never all zero, even for a result of 0, where
    // w1 is 0 too.
    return RandomStream::State{{1u, w1, 2u, 3u}};
}
}  // namespace

TEST(Random, SameSeedGivesTheSameSequenceOnEveryPlatform) {
    // Raw outputs for seed 0 and 42, cross-checked against an independent implementation.
    struct Case {
        std::uint32_t seed;
        std::uint32_t first[4];
    };
    // Any change to the seeding or to the generator's steps shows up here, and would also change
    // the sequence behind existing seeds.
    const Case cases[] = {{0u, {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u}},
                          {42u, {0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u}}};
    for (const Case& c : cases) {
        RandomStream s(c.seed);
        for (std::uint32_t expected : c.first) EXPECT_EQ(s.NextUInt(), expected) << "seed " << c.seed;
    }
    RandomStream a(7), b(7), other(8);
    const auto seq = Draws(a, 50);
    EXPECT_EQ(seq, Draws(b, 50));
    EXPECT_NE(seq, Draws(other, 50));
}

TEST(Random, FloatRangeIncludesBothEnds) {
    RandomStream s;
    s.SetState(StateYielding(0xFFFFFFFFu));
    EXPECT_EQ(s.Value(), 1.0f);
    // The state is set again because the draw before has already moved the stream on.
    s.SetState(StateYielding(0xFFFFFFFFu));
    EXPECT_EQ(s.Range(0.1f, 0.3f), 0.3f);
    s.SetState(StateYielding(0u));
    EXPECT_EQ(s.Value(), 0.0f);
    s.SetState(StateYielding(0u));
    EXPECT_EQ(s.Range(0.1f, 0.3f), 0.1f);

    struct Case {
        float min, max;
    };
    // The second case has its ends swapped; values must still fall between the smaller and the
    // larger.
    for (const Case c : {Case{-2.5f, 7.25f}, Case{5.0f, 1.0f}, Case{0.1f, 0.3f}}) {
        for (int i = 0; i < 20000; ++i) {
            const float v = s.Range(c.min, c.max);
            ASSERT_GE(v, std::min(c.min, c.max));
            ASSERT_LE(v, std::max(c.min, c.max));
        }
    }
    EXPECT_EQ(s.Range(4.5f, 4.5f), 4.5f);
}

TEST(Random, IntRangeExcludesMaxAndCoversEveryValue) {
    RandomStream s(99);
    int seen[5] = {};
    for (int i = 0; i < 10000; ++i) {
        const int v = s.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        // Shifts -2..2 to the indices 0..4. The asserts above stop the test before a bad value
        // could index outside the array.
        ++seen[v + 2];
    }
    // 10000 draws over five values average 2000 each, with a spread of about 40, so 1700 leaves
    // ample room.
    for (int count : seen) EXPECT_GT(count, 1700);
    // An empty or reversed range returns min.
    EXPECT_EQ(s.Range(4, 4), 4);
    EXPECT_EQ(s.Range(4, -10), 4);
    // The width here is 2^32 - 1, which overflows a signed int if computed as max - min.
    for (int i = 0; i < 1000; ++i) ASSERT_LT(s.Range(INT_MIN, INT_MAX), INT_MAX);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(s.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(Random, ShapesStayOnOrInsideTheUnitShape) {
    RandomStream s(3);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(glm::length(s.InsideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(s.InsideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(s.OnUnitSphere()), 1.0f, 1e-5f);
        ASSERT_NEAR(glm::length(glm::quat(s.Rotation())), 1.0f, 1e-5f);
    }
}

TEST(Random, StateReplaysAndStaticsResetRestoresTheDefaultSequence) {
    Random::InitState(1234);
    // One draw is thrown away so that the saved state lies in the middle of a sequence and not at
    // its seed.
    Random::Value();
    const RandomStream::State saved = Random::GetState();
    const float a = Random::Range(0.0f, 100.0f);
    const int b = Random::Range(0, 1000);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0.0f, 100.0f), a);
    EXPECT_EQ(Random::Range(0, 1000), b);

    Statics::ResetAll();
    RandomStream fresh;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Value(), fresh.Value());

    // An all-zero state is a dead generator; it must not stick at zero.
    RandomStream s;
    s.SetState(RandomStream::State{});
    // One raw output may rightly be 0, so two are combined. The order in which they are evaluated
    // does not matter to the OR.
    EXPECT_NE(s.NextUInt() | s.NextUInt(), 0u);
}
