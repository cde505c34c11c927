/*
 * Feeds raw input events to the engine and checks what game code sees in each frame. Events from
 * InputBackend are queued and applied when the next frame starts, so the tests queue, step and
 * then query Input. InputScript reaches the same state by scheduling events at a frame or time, or
 * by applying one at once. Where a whole sequence matters, a Recorder component samples Input
 * during its update and the test compares the recorded lists. Expected axis values are built from
 * the frame's own step and the Input constants.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputScript.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {

class InputFrames : public test::HeadlessGame {
protected:
    InputFrames() = default;
    // Length of the latest frame, so it is meaningful only after a frame has been stepped; axis
    // expectations multiply it by the number of frames.
    float dt() const { return Time::unscaledDeltaTime; }
};

// Records what the game saw of a key and of the first touch in each frame.
struct Recorder : Component {
    // A test may change this after adding the component, as long as it does so before stepping.
    KeyCode key = KeyCode::Space;
    std::vector<long> downFrames, upFrames, heldFrames;
    // Grows only in frames that have a touch, so its indices are not frame numbers.
    std::vector<TouchPhase> phases;
    // Gets one entry per update, zeros included, so entry i belongs to frame i + 1 when the
    // recorder exists from the start.
    std::vector<int> touchCounts;
    void OnUpdate() override {
        if (Input::GetKeyDown(key)) downFrames.push_back(Time::frameCount);
        if (Input::GetKeyUp(key)) upFrames.push_back(Time::frameCount);
        if (Input::GetKey(key)) heldFrames.push_back(Time::frameCount);
        touchCounts.push_back(Input::touchCount());
        if (Input::touchCount() > 0) phases.push_back(Input::GetTouch(0).phase);
    }
};

}  // namespace

TEST_F(InputFrames, KeysAndButtonsAreDownAndUpForOneFrameAndHeldBetween) {
    InputBackend::Key(KeyCode::Space, true);
    InputBackend::MouseButton(1, true);
    // Queued between frames: nothing changes until the next frame starts.
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::anyKeyDown());
    // No new event arrives, so the down flags clear while the held state stays.
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());

    InputBackend::Key(KeyCode::Space, false);
    InputBackend::MouseButton(1, false);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::anyKey());
    // The up flags also last a single frame, so one more step clears them.
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    // Out-of-range buttons and keys read as never pressed.
    EXPECT_FALSE(Input::GetMouseButton(Input::MOUSE_BUTTONS));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

TEST_F(InputFrames, ScrollAccumulatesWithinAFrameAndClearsAfter) {
    InputBackend::Scroll({0, 1});
    InputBackend::Scroll({0, 2});
    StepFrames(1);
    // Both events land in the same frame and add up: 1 + 2 = 3.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    StepFrames(1);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputFrames, TypedTextJoinsWithinAFrameInOrderAndClearsAfter) {
    InputBackend::Text("Ab");
    // The two escaped bytes form one UTF-8 character, and the dash ends the second escape because
    // it is not a hex digit.
    InputBackend::Text("\xc3\xa9-");  // "é-"
    StepFrames(1);
    EXPECT_EQ(Input::inputString(), "Ab\xc3\xa9-");
    StepFrames(1);
    EXPECT_EQ(Input::inputString(), "");
    // A script types like a player does.
    InputScript script;
    script.AtFrame(1, InputEvent::Typed("x"));
    InputScript::Play(script);
    StepFrames(1);
    EXPECT_EQ(Input::inputString(), "x");
}

// Requests are counted rather than kept as a flag: two begins and one end leave one widget asking.
TEST_F(InputFrames, TextEntryIsWantedWhileAnyWidgetAsks) {
    EXPECT_FALSE(Input::textEntryWanted());
    Input::BeginTextEntry();
    Input::BeginTextEntry();
    Input::EndTextEntry();
    EXPECT_TRUE(Input::textEntryWanted()) << "the other widget still asks";
    Input::EndTextEntry();
    EXPECT_FALSE(Input::textEntryWanted());
    // One end too many does not cancel the next widget's wish.
    Input::EndTextEntry();
    // The count stops at zero. If the extra end took it to -1, this begin would only bring it back
    // to 0 and the request would be lost.
    Input::BeginTextEntry();
    EXPECT_TRUE(Input::textEntryWanted());
}

TEST_F(InputFrames, TouchGoesBeganStationaryMovedEndedThenIsRemoved) {
    auto& rec = SceneObject::Create("rec").AddComponent<Recorder>();
    InputBackend::TouchBegan(7, {100, 200});
    // The first frame reports Began; the second has no event for the finger, so it reports
    // Stationary.
    StepFrames(2);
    InputBackend::TouchMoved(7, {110, 230});
    InputBackend::TouchMoved(7, {120, 250});
    StepFrames(1);
    // Copied by value, so the checks below read one consistent snapshot of the touch.
    const Touch moved = Input::GetTouch(0);
    EXPECT_EQ(moved.fingerId, 7);
    EXPECT_EQ(moved.position, Vector2(120, 250));
    // Measured from the last frame's position, (120,250) - (100,200), not from the intermediate
    // move to (110,230).
    EXPECT_EQ(moved.deltaPosition, Vector2(20, 50));  // both moves since the last frame
    InputBackend::TouchEnded(7, {120, 250});
    // An ended touch is still listed for the frame that reports Ended, and the second step shows
    // it gone, which gives the final 0 in touchCounts.
    StepFrames(2);
    EXPECT_EQ(rec.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                                   TouchPhase::Ended}));
    EXPECT_EQ(rec.touchCounts, (std::vector<int>{1, 1, 1, 1, 0}));
}

// Both events are queued before one frame, yet the end is held back to the next. Otherwise a game
// that polls once a frame would miss Began; the third frame shows the touch removed.
TEST_F(InputFrames, ATapWithinOneFrameIsSeenBeganThenEnded) {
    auto& rec = SceneObject::Create("rec").AddComponent<Recorder>();
    InputBackend::TouchBegan(0, {10, 10});
    InputBackend::TouchEnded(0, {12, 10});
    StepFrames(3);
    EXPECT_EQ(rec.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(rec.touchCounts, (std::vector<int>{1, 1, 0}));
}

TEST_F(InputFrames, TheFirstFingerDrivesTheMouseUnlessDisabled) {
    InputBackend::TouchBegan(3, {50, 60});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 60, 0));
    // A second finger neither moves the mouse nor releases it.
    InputBackend::TouchBegan(4, {300, 300});
    InputBackend::TouchMoved(3, {55, 65});
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), Vector3(55, 65, 0));
    // Finger 4 did not press the button, so lifting it leaves the button held by finger 3.
    InputBackend::TouchEnded(4, {300, 300});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    InputBackend::TouchEnded(3, {55, 65});
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::simulateMouseWithTouches = false;
    InputBackend::TouchBegan(5, {1, 1});
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // With the simulation off, the pointer stays where finger 3 left it instead of jumping to
    // (1,1).
    EXPECT_EQ(Input::mousePosition(), Vector3(55, 65, 0));
}

TEST_F(InputFrames, AxisRampsAtSensitivityAndFallsAtGravity) {
    InputBackend::Key(KeyCode::D, true);
    StepFrames(10);
    // The smoothed axis climbs by dt times the sensitivity each frame, while the raw axis below
    // jumps straight to 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 10 * dt() * Input::AXIS_SENSITIVITY, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Enough further frames to reach the end of the ramp, where the value is held at 1 rather than
    // growing.
    StepFrames(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    InputBackend::Key(KeyCode::D, false);
    StepFrames(5);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // The fall starts from the full 1 and loses dt times the gravity in each of five frames.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f - 5 * dt() * Input::AXIS_GRAVITY, 1e-4f);
    StepFrames(30);
    // Compared exactly, because the fall must stop on zero and not swing past it.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    // Up arrow and W both drive Vertical; holding opposite keys cancels out.
    InputBackend::Key(KeyCode::UpArrow, true);
    InputBackend::Key(KeyCode::S, true);
    // The raw inputs +1 and -1 sum to 0 from the first frame, so the smoothed value never starts
    // to move.
    StepFrames(5);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputFrames, ReversingSnapsThroughZero) {
    InputBackend::Key(KeyCode::RightArrow, true);
    StepFrames(30);
    ASSERT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // Release and opposite press reach the same frame, so the axis goes from full right to left
    // with no neutral frame between.
    InputBackend::Key(KeyCode::RightArrow, false);
    InputBackend::Key(KeyCode::A, true);
    StepFrames(1);
    // The old value of 1 is dropped to 0 before the step is taken, so one frame gives minus one
    // step rather than 1 minus one step.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -dt() * Input::AXIS_SENSITIVITY, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputFrames, AxisIsTheSameWhetherReadEveryFrameOrNot) {
    // The value must not depend on polling: each frame steps exactly once.
    std::vector<float> polled;
    InputBackend::Key(KeyCode::W, true);
    for (int i = 0; i < 8; ++i) {
        StepFrames(1);
        polled.push_back(Input::GetAxis("Vertical"));
    }
    InputBackend::Key(KeyCode::W, false);
    StepFrames(3);
    const float polledEnd = Input::GetAxis("Vertical");

    // The second run must start from the same state as the first, so the statics are reset before
    // the same keys are replayed.
    Statics::ResetAll();
    Input::Install(engine());  // a second install must not step twice
    InputBackend::Key(KeyCode::W, true);
    // The same eight frames as before, but read once at the end; if the axis advanced on reads,
    // this would differ from the polled run.
    StepFrames(8);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), polled.back());
    InputBackend::Key(KeyCode::W, false);
    StepFrames(3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), polledEnd);
    EXPECT_NEAR(polled[0], dt() * Input::AXIS_SENSITIVITY, 1e-5f);  // the first frame already moves
}

TEST_F(InputFrames, BadQueriesLogAndReadNeutral) {
    // Taken as a baseline, since only the increase matters: one error for the unknown axis and one
    // for the missing touch.
    const int errors = Log::Count(LogType::Error);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Log::Count(LogType::Error), errors + 2);
    // Moves and lifts for fingers that are not down are ignored.
    InputBackend::TouchMoved(9, {1, 1});
    InputBackend::TouchEnded(9, {1, 1});
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputFrames, ScriptedEventsApplyAtTheirFrame) {
    auto& rec = SceneObject::Create("rec").AddComponent<Recorder>();
    StepFrames(2);  // offsets count from the frame the script is played in
    InputScript script;
    // Played in frame 2, so the key goes down in frame 5, is held through 6 and comes up in 7. The
    // tap begins in frame 6 and ends in 7, which are the sixth and seventh entries of touchCounts.
    script.Press(3, KeyCode::Space, 2).Tap(4, {10, 20}, 1);
    InputScript::Play(script);
    // Four single events wait: key down, key up, touch began and touch ended.
    EXPECT_EQ(InputScript::pendingCount(), 4u);
    StepFrames(8);
    EXPECT_EQ(rec.downFrames, std::vector<long>{5});
    EXPECT_EQ(rec.heldFrames, (std::vector<long>{5, 6}));
    EXPECT_EQ(rec.upFrames, std::vector<long>{7});
    EXPECT_EQ(rec.touchCounts, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(InputScript::pendingCount(), 0u);
}

TEST_F(InputFrames, ScriptedEventsByTimeAndSwipes) {
    auto& rec = SceneObject::Create("rec").AddComponent<Recorder>();
    rec.key = KeyCode::Return;
    InputScript script;
    // 0.5 s at 60 Hz: the frame starting after 30 steps, which is frame 31.
    script.AtTime(0.5f, InputEvent::KeyEvent(KeyCode::Return, true));
    // The touch begins in frame 1 and then moves a third of the way each frame: (30,10), (60,20)
    // and (90,30) in frames 2 to 4. It ends in frame 5.
    script.Swipe(1, {0, 0}, {90, 30}, 3);
    InputScript::Play(script);
    StepFrames(2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 10));
    StepFrames(2);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(90, 30));
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Runs on to frame 35, past frame 31 where the timed key press is due.
    StepFrames(30);
    EXPECT_EQ(rec.downFrames, std::vector<long>{31});

    // The direct path skips the queue entirely.
    InputScript::ApplyNow(InputEvent::KeyEvent(KeyCode::Escape, true));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}
