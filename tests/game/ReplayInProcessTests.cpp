// A seeded session played twice in one process plays the same game both
// times, frame for frame. The second one starts with the first one's freed
// object slots handed out again in another order, which must not change what
// touches what first.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/GameApp.h"
#include "tests/game/PilotedSession.h"

namespace wl::test {
namespace {

// Every frame's summary counters of a headless autoplayed session, set up as
// the app sets up one.
std::vector<RunTotals> PlaySession(std::uint32_t seed, int frames) {
    std::vector<RunTotals> counters;
    counters.reserve(static_cast<std::size_t>(frames));
    PlayPilotedSession(seed, frames, [&](HeadlessPlatform& platform) {
        platform.engine().Step();
        counters.push_back(SummaryCounters());
    });
    return counters;
}

TEST(ReplayInProcess, TheSameSeedPlaysTheSameSessionFrameForFrameASecondTime) {
    constexpr int FRAMES = 300 * 60;
    for (std::uint32_t seed : {3u, 11u}) {
        const std::vector<RunTotals> first = PlaySession(seed, FRAMES);
        const std::vector<RunTotals> second = PlaySession(seed, FRAMES);
        ASSERT_EQ(first.size(), static_cast<std::size_t>(FRAMES)) << "the game did not register";
        ASSERT_EQ(second.size(), first.size());
        ASSERT_GT(first.back().gameovers, 0) << "the session is long enough to reach game overs";
        for (std::size_t i = 0; i < first.size(); ++i) {
            const RunTotals& a = first[i];
            const RunTotals& b = second[i];
            ASSERT_TRUE(a == b) << "seed " << seed << ", frame " << i << ": runs " << a.runs << "/" << b.runs
                                << " continues " << a.continues << "/" << b.continues << " gameovers " << a.gameovers
                                << "/" << b.gameovers << " meters " << a.meters << "/" << b.meters << " score "
                                << a.bestScore << "/" << b.bestScore << " coins " << a.coins << "/" << b.coins;
        }
    }
}

}  // namespace
}  // namespace wl::test
