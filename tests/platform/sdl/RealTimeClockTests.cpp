// The window clock against a fake time source: it paces frame starts to the
// target rate, never sleeps when late, and does not rush after a stall.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Statics.h"
#include "engine/storage/Application.h"
#include "platform/sdl/RealTimeClock.h"

namespace wl {
namespace {

class FakeTime {
public:
    double now = 100.0;
    std::vector<double> sleeps;
    RealTimeClock Clock() {
        return RealTimeClock([this] { return now; },
                             [this](double s) {
                                 sleeps.push_back(s);
                                 now += s;
                             });
    }
};

class RealTimeClockTest : public ::testing::Test {
protected:
    RealTimeClockTest() { Statics::ResetAll(); }
    ~RealTimeClockTest() override { Statics::ResetAll(); }
    FakeTime time;
};

TEST_F(RealTimeClockTest, WaitsOutTheRestOfEachFramePeriod) {
    Application::targetFrameRate = 50;
    RealTimeClock clock = time.Clock();
    EXPECT_DOUBLE_EQ(clock.NextFrameTime(), 0.0);
    EXPECT_TRUE(time.sleeps.empty()) << "the first frame starts at once";

    time.now += 0.005;  // a quick frame
    EXPECT_NEAR(clock.NextFrameTime(), 0.02, 1e-9);
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], 0.015, 1e-9);
    EXPECT_NEAR(clock.lastWait(), 0.015, 1e-9);
}

TEST_F(RealTimeClockTest, PlatformDefaultIsSixtyFramesASecond) {
    RealTimeClock clock = time.Clock();
    clock.NextFrameTime();
    EXPECT_NEAR(clock.NextFrameTime(), 1.0 / 60.0, 1e-9);
    // A new target applies to the period after the one already scheduled.
    Application::targetFrameRate = 30;
    EXPECT_NEAR(clock.NextFrameTime(), 2.0 / 60.0, 1e-9);
    EXPECT_NEAR(clock.NextFrameTime(), 2.0 / 60.0 + 1.0 / 30.0, 1e-9);
}

TEST_F(RealTimeClockTest, ASlowFrameIsNotFollowedByRushedOnes) {
    Application::targetFrameRate = 50;
    RealTimeClock clock = time.Clock();
    clock.NextFrameTime();

    // Slightly late: no sleep, and the cadence holds so the next frame is short.
    time.now += 0.025;
    EXPECT_NEAR(clock.NextFrameTime(), 0.025, 1e-9);
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_EQ(clock.lastWait(), 0.0);
    EXPECT_NEAR(clock.NextFrameTime(), 0.04, 1e-9);

    // A long stall (the window was dragged): a fresh cadence from the late frame.
    time.sleeps.clear();
    time.now += 1.0;
    const double late = clock.NextFrameTime();
    EXPECT_NEAR(late, 1.04, 1e-9);
    EXPECT_TRUE(time.sleeps.empty());
    EXPECT_NEAR(clock.NextFrameTime() - late, 0.02, 1e-9);
}

}  // namespace
}  // namespace wl
