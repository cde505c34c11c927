// The browser's clock fed refresh times as a display sends them: the game's
// frames fall evenly on every second (60 Hz) or fourth (120 Hz) refresh at
// 30 fps, refreshes that jitter keep the cadence, a stall starts a new one
// instead of rushing, and the game's time is real time since the first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/storage/Application.h"
#include "platform/web/WebFrameClock.h"

namespace wl {
namespace {

class WebFrameClockTest : public ::testing::Test {
protected:
    WebFrameClockTest() { Statics::ResetAll(); }
    ~WebFrameClockTest() override { Statics::ResetAll(); }

    // Which of `count` refreshes at `hz` (each moved by `jitter(i)` seconds) run a frame.
    template <class Jitter>
    std::vector<int> DueRefreshes(double hz, int count, Jitter jitter) {
        std::vector<int> due;
        for (int i = 0; i < count; ++i)
            if (clock.Due(50.0 + i / hz + jitter(i))) due.push_back(i);
        return due;
    }
    static std::vector<int> Every(int step, int count) {
        std::vector<int> v;
        for (int i = 0; i < count; i += step) v.push_back(i);
        return v;
    }

    WebFrameClock clock;
};

TEST_F(WebFrameClockTest, ThirtyFramesASecondOnEverySecondOrFourthRefresh) {
    struct Case {
        double hz;
        int target;
        int step;
    };
    for (const Case c : {Case{60, 30, 2}, Case{120, 30, 4}, Case{60, 60, 1}, Case{120, 60, 2}, Case{60, -1, 1}}) {
        Statics::ResetAll();
        clock = WebFrameClock();
        Application::targetFrameRate = c.target;
        EXPECT_EQ(DueRefreshes(c.hz, 240, [](int) { return 0.0; }), Every(c.step, 240))
            << c.hz << " Hz at a target of " << c.target;
    }
}

TEST_F(WebFrameClockTest, RefreshesThatJitterKeepTheCadence) {
    Application::targetFrameRate = 30;
    // Callbacks a millisecond or two either side of their vsync: the frames'
    // refreshes come late and early by turns.
    const auto jitter = [](int i) { return i % 4 == 0 ? 0.0015 : i % 4 == 2 ? -0.0015 : i % 2 * 0.001; };
    EXPECT_EQ(DueRefreshes(60, 240, jitter), Every(2, 240));
}

TEST_F(WebFrameClockTest, AStallStartsANewCadenceInsteadOfRushing) {
    Application::targetFrameRate = 30;
    const double refresh = 1.0 / 60;
    ASSERT_TRUE(clock.Due(10.0));
    // The tab was hidden for two seconds: one frame then, and the next a period later.
    ASSERT_TRUE(clock.Due(12.0));
    EXPECT_FALSE(clock.Due(12.0 + refresh));
    EXPECT_TRUE(clock.Due(12.0 + 2 * refresh));
    EXPECT_FALSE(clock.Due(12.0 + 3 * refresh));
}

TEST_F(WebFrameClockTest, TheGameTimeIsRealTimeSinceTheFirstFrame) {
    Application::targetFrameRate = 30;
    ASSERT_TRUE(clock.Due(7.0));
    EXPECT_DOUBLE_EQ(clock.NextFrameTime(), 0.0);
    ASSERT_FALSE(clock.Due(7.0 + 1.0 / 60));
    EXPECT_DOUBLE_EQ(clock.NextFrameTime(), 0.0) << "a refresh that runs no frame moves no time";
    ASSERT_TRUE(clock.Due(7.0 + 2.0 / 60));
    EXPECT_NEAR(clock.NextFrameTime(), 1.0 / 30, 1e-9);
    ASSERT_TRUE(clock.Due(9.5));
    EXPECT_NEAR(clock.NextFrameTime(), 2.5, 1e-9);
}

}  // namespace
}  // namespace wl
