// The window clock against a fake time source: it paces frame starts to the
// target rate, never sleeps when late, does not rush after a stall, and
// keeps a frame's pace when the source jumps.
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

// A source that jumps backwards (a time-faking library, a driver) must not
// leave the loop asleep until the old schedule comes round again, where no
// quit signal is looked at, nor freeze the game's time until then.
TEST_F(RealTimeClockTest, ASourceJumpingBackwardsNeitherSleepsPastAFrameNorRunsTimeBackwards) {
    constexpr double DAYS = 3 * 24 * 3600.0;
    Application::targetFrameRate = 50;
    RealTimeClock clock = time.Clock();
    clock.NextFrameTime();
    time.now += 0.005;
    const double before = clock.NextFrameTime();

    time.now -= DAYS;
    const double atJump = clock.NextFrameTime();
    EXPECT_GE(atJump, before) << "time does not run backwards";
    EXPECT_LE(atJump - before, 0.02 + 1e-9);
    for (double s : time.sleeps) EXPECT_LE(s, 0.02 + 1e-9);

    // The cadence goes on from the new readings, a period per frame.
    time.sleeps.clear();
    double last = atJump;
    for (int i = 0; i < 5; ++i) {
        time.now += 0.005;
        const double t = clock.NextFrameTime();
        EXPECT_NEAR(t - last, 0.02, 1e-9) << "frame " << i;
        last = t;
    }
    ASSERT_EQ(time.sleeps.size(), 5u);
    for (double s : time.sleeps) EXPECT_NEAR(s, 0.015, 1e-9);
}

TEST_F(RealTimeClockTest, ASourceThatStepsBackDuringEveryWaitStillWaitsAtMostAFramePerFrame) {
    Application::targetFrameRate = 50;
    RealTimeClock clock(
        [this] { return time.now; },
        [this](double s) {
            time.sleeps.push_back(s);
            time.now -= 3600.0;  // each wait comes back an hour earlier
        });
    double last = clock.NextFrameTime();
    for (int i = 0; i < 20; ++i) {
        time.now += 0.001;
        const double t = clock.NextFrameTime();
        EXPECT_GE(t, last);
        last = t;
    }
    EXPECT_FALSE(time.sleeps.empty());
    for (double s : time.sleeps) EXPECT_LE(s, 0.02 + 1e-9);
}

TEST_F(RealTimeClockTest, ASourceJumpingForwardByDaysStartsANewCadenceWithoutRushing) {
    Application::targetFrameRate = 50;
    RealTimeClock clock = time.Clock();
    clock.NextFrameTime();
    time.now += 2 * 24 * 3600.0;
    const double late = clock.NextFrameTime();
    EXPECT_TRUE(time.sleeps.empty());
    time.now += 0.005;
    EXPECT_NEAR(clock.NextFrameTime() - late, 0.02, 1e-9);
}

// The screenshot runs' simulated time moves only by the waits; rounding in
// the schedule must never look like a jump back and skip a wait.
TEST_F(RealTimeClockTest, ASourceMovedOnlyByTheWaitsAdvancesAPeriodEveryFrame) {
    time.now = 0;
    RealTimeClock clock = time.Clock();
    double last = clock.NextFrameTime();
    for (int i = 0; i < 3600; ++i) {
        const double t = clock.NextFrameTime();
        ASSERT_NEAR(t - last, 1.0 / 60.0, 1e-9) << "frame " << i;
        last = t;
    }
}

}  // namespace
}  // namespace wl
