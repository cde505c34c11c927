/*
 * Drives routines and delayed calls frame by frame and checks when they resume, stop and end.
 * Runner holds the coroutines and logs or counts how far they got; a test starts one, steps frames
 * and reads the result. A routine belongs to the component that started it, so deactivating or
 * destroying the object must also bring the engine's routine count back to zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {
class Runner : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;
    int ticks = 0;

    Routine Timed() {
        log.push_back("start");
        co_await WaitForSeconds{0.5f};
        log.push_back("after 0.5");
        co_await NextFrame{};
        log.push_back("next frame");
        // Timed stays suspended here until Child has run to its end.
        co_await Child();
        log.push_back("after child");
    }
    Routine Child() {
        log.push_back("child");
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("child done");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime{0.2f};
        log.push_back("realtime");
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine StopsItself(RoutineHandle* self) {
        // StartRoutine runs up to the first wait before it returns, so the caller's handle isn't
        // assigned yet. Waiting one frame makes *self valid for the stop below.
        co_await NextFrame{};
        // Stopping doesn't cut off running code: the routine goes on to its next wait and is not
        // resumed from there.
        StopRoutine(*self);
        log.push_back("still runs to the next wait");
        co_await NextFrame{};
        log.push_back("never");
    }
    void Tick() { ++ticks; }
    void Once() { log.push_back("once"); }
    const InvocableTable* Invocables() const override {
        static const InvocableTable t = InvocableTable::Of<Runner>({{"Tick", &Runner::Tick}, {"Once", &Runner::Once}});
        return &t;
    }
};

class Routines : public test::HeadlessGame {
protected:
    // Members are initialised after the base class, so HeadlessGame is already set up when the
    // object is created.
    Runner& runner = SceneObject::Create("runner").AddComponent<Runner>();
};
}  // namespace

TEST_F(Routines, WaitsForScaledSecondsNextFrameAndNestedRoutines) {
    runner.StartRoutine(runner.Timed());
    EXPECT_EQ(runner.log, (std::vector<std::string>{"start"}));  // runs at once up to the first wait
    StepSeconds(0.45f);
    EXPECT_EQ(runner.log.size(), 1u);
    // Allows up to 10 frames, as the exact frame in which 0.5 s is reached depends on rounding.
    ASSERT_TRUE(StepUntil([&] { return runner.log.size() == 2; }, 10));
    EXPECT_GE(Time::time, 0.5f);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"start", "after 0.5"}));
    StepFrames(1);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"start", "after 0.5", "next frame", "child"}));
    // The condition stays false, so Child remains at its wait and adds no line.
    StepFrames(3);
    EXPECT_EQ(runner.log.size(), 4u);
    runner.flag = true;
    StepFrames(1);
    // Once the flag is set, Child finishes and Timed resumes and ends, all in one frame.
    EXPECT_EQ(runner.log.back(), "after child");
    EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(Routines, RealtimeWaitIgnoresTimeScale) {
    Time::timeScale = 0;
    runner.StartRoutine(runner.Realtime());
    StepSeconds(0.25f);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"realtime"}));
    // The routine finished although scaled time never moved.
    EXPECT_FLOAT_EQ(Time::time, 0.0f);
}

TEST_F(Routines, StopAndEndWithTheirComponentOrObjectDeactivation) {
    auto h = runner.StartRoutine(runner.Forever());
    StepFrames(3);
    // One tick comes from the start itself and three from the frames.
    EXPECT_EQ(runner.ticks, 4);
    runner.StopRoutine(h);
    StepFrames(3);
    EXPECT_EQ(runner.ticks, 4);

    runner.StartRoutine(runner.Forever());
    runner.sceneObject().SetActive(false);
    StepFrames(2);
    // The new routine ticked once when started, making 5, and was ended by the deactivation before
    // a frame could resume it.
    EXPECT_EQ(runner.ticks, 5);
    EXPECT_EQ(engine().routineCount(), 0u);
    runner.sceneObject().SetActive(true);

    runner.StartRoutine(runner.Forever());
    Destroy(runner.sceneObject());
    StepFrames(2);
    EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(Routines, ARoutineMayStopItselfAndStartingOnAnInactiveObjectWarns) {
    RoutineHandle self;
    self = runner.StartRoutine(runner.StopsItself(&self));
    StepFrames(3);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"still runs to the next wait"}));

    int warnings = 0;
    auto c = Log::OnMessage.Connect([&](const std::string&, const std::string&, LogType t) {
        warnings += t == LogType::Warning;
    });
    runner.sceneObject().SetActive(false);
    // No routine is started, so the handle tests false and one warning is logged.
    EXPECT_FALSE(runner.StartRoutine(runner.Forever()));
    EXPECT_EQ(warnings, 1);
}

TEST_F(Routines, DelayedAndRepeatingCallsByNameWithCancel) {
    runner.Invoke("Once", 0.3f);
    runner.InvokeRepeating("Tick", 0.1f, 0.25f);
    EXPECT_TRUE(runner.IsInvoking("Once"));
    // At 0.2 s only the tick at 0.1 has come; the next is due at 0.35, and Once at 0.3.
    StepSeconds(0.2f);
    EXPECT_EQ(runner.ticks, 1);
    EXPECT_TRUE(runner.log.empty());
    StepSeconds(0.15f);
    EXPECT_EQ(runner.log, (std::vector<std::string>{"once"}));
    EXPECT_FALSE(runner.IsInvoking("Once"));
    StepSeconds(0.55f);  // t = 0.9: ticks at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(runner.ticks, 4);
    runner.CancelInvoke("Tick");
    StepSeconds(1.0f);
    EXPECT_EQ(runner.ticks, 4);

    int warnings = 0;
    auto c = Log::OnMessage.Connect([&](const std::string& m, const std::string&, LogType t) {
        // Counts only warnings that contain the unknown name. An Invoke that finds no method warns
        // right away and queues nothing.
        warnings += t == LogType::Warning && m.find("Missing") != std::string::npos;
    });
    runner.Invoke("Missing", 0);
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(runner.IsInvoking("Missing"));
}

namespace {
class StartsInOnDestroy : public Component {
public:
    // Starts a routine that never ends by itself while its owner is going away, so only the
    // owner's removal can finish it.
    void OnDestroy() override { StartRoutine(Forever()); }
    Routine Forever() {
        for (;;) co_await NextFrame{};
    }
};
}  // namespace

TEST_F(Routines, ARoutineStartedWhileBeingDestroyedEndsWithItsOwner) {
    auto& o = SceneObject::Create("doomed");
    o.AddComponent<StartsInOnDestroy>();
    Destroy(o);
    StepFrames(3);
    // A routine left behind would still be counted here, and would be resumed each frame for a
    // component that is gone.
    EXPECT_EQ(engine().routineCount(), 0u);
}
