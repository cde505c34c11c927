/*
 * Holds the current input state in statics and answers the game's queries from it. Once per frame
 * the handler added by Install starts a new backend frame, queues the scripted input that is due
 * and drains the queue into this state. Key and button queries check their range before indexing,
 * while axes ease toward a target through a pending step that is consumed once.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputScript.h"
#include "engine/math/Mathf.h"

namespace wl {

namespace {
// These index axes_, so they must match the order of its entries.
constexpr int HORIZONTAL = 0;
constexpr int VERTICAL = 1;
}  // namespace

std::vector<Input::TouchSlot> Input::touches_;
int Input::primaryFinger_ = -1;
Vector2 Input::mousePosition_{0.0f};
Vector2 Input::scrollDelta_{0.0f};
std::array<Input::ButtonState, Input::MOUSE_BUTTONS> Input::mouse_{};
std::array<Input::ButtonState, static_cast<int>(KeyCode::Count)> Input::keys_{};
// Each entry lists the negative keys, the positive keys, then value and target.
std::array<Input::Axis, 2> Input::axes_ = {{
    {{KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}, 0.0f, 0.0f},
    {{KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}, 0.0f, 0.0f},
}};
bool Input::axisStepPending_ = false;
bool Input::inInputPhase_ = false;
// Differs from frame 0, the count after a reset, so the first frame is not mistaken for one
// already started.
long Input::startedFrame_ = -1;

void Input::ResetStatics() {
    touches_.clear();
    primaryFinger_ = -1;
    mousePosition_ = Vector2(0.0f);
    scrollDelta_ = Vector2(0.0f);
    mouse_ = {};
    keys_ = {};
    // Only the motion is cleared; the key bindings in the same entries must survive a reset.
    for (Axis& a : axes_) a.value = a.target = 0.0f;
    axisStepPending_ = false;
    inInputPhase_ = false;
    startedFrame_ = -1;
    inputString_.clear();
    textEntries_ = 0;
    simulateMouseWithTouches = true;
}

void Input::Install(Engine& engine) {
    engine.AddPhaseHandler(EnginePhase::Input, [] {
        // A second handler in the same frame finds its number already recorded and leaves, so
        // pressed and released flags are not processed twice.
        if (startedFrame_ == Time::frameCount) return;
        startedFrame_ = Time::frameCount;
        inInputPhase_ = true;
        InputBackend::BeginFrame();
        // Queued before the drain so that scripted input takes effect in this same frame.
        InputScript::QueueDue();
        InputBackend::DrainQueue();
        inInputPhase_ = false;
    });
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range (" +
                   std::to_string(touchCount()) + " touches)");
        Touch t;
        t.phase = TouchPhase::Canceled;
        return t;
    }
    return touches_[static_cast<std::size_t>(index)].touch;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < MOUSE_BUTTONS && mouse_[static_cast<std::size_t>(b)].held; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < MOUSE_BUTTONS && mouse_[static_cast<std::size_t>(b)].down; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < MOUSE_BUTTONS && mouse_[static_cast<std::size_t>(b)].up; }

namespace {
// Both ends are excluded: Count is the size of keys_, so using it as an index would run past the
// end.
bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
}  // namespace

bool Input::GetKey(KeyCode k) { return ValidKey(k) && keys_[static_cast<std::size_t>(k)].held; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && keys_[static_cast<std::size_t>(k)].down; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && keys_[static_cast<std::size_t>(k)].up; }

bool Input::anyKey() {
    for (const auto& k : keys_)
        if (k.held) return true;
    for (const auto& m : mouse_)
        if (m.held) return true;
    return false;
}

bool Input::anyKeyDown() {
    for (const auto& k : keys_)
        if (k.down) return true;
    for (const auto& m : mouse_)
        if (m.down) return true;
    return false;
}

int Input::AxisIndex(std::string_view name) {
    if (name == "Horizontal") return HORIZONTAL;
    if (name == "Vertical") return VERTICAL;
    Log::Error("Input: unknown axis '" + std::string(name) + "'");
    return -1;
}

float Input::RawOf(const Axis& axis) {
    const bool neg = GetKey(axis.negative[0]) || GetKey(axis.negative[1]);
    const bool pos = GetKey(axis.positive[0]) || GetKey(axis.positive[1]);
    // Opposite keys held together cancel out: 1 - 1 = 0.
    return static_cast<float>(pos) - static_cast<float>(neg);
}

void Input::StepAxes(float dt) {
    for (Axis& a : axes_) {
        if (a.target == 0.0f) {
            // With a dt of 0.1 a released axis falls from 1 to 0.7, and MoveTowards stops it at 0
            // without overshooting.
            a.value = Mathf::MoveTowards(a.value, 0.0f, AXIS_GRAVITY * dt);
            continue;
        }
        // Reversing starts from rest rather than fighting the old direction.
        if (a.value != 0.0f && Mathf::Sign(a.value) != Mathf::Sign(a.target)) a.value = 0.0f;
        // Reversing from 0.5 toward -1 with a dt of 0.1 first drops to 0, then reaches -0.3 in
        // this step.
        a.value = Mathf::MoveTowards(a.value, a.target, AXIS_SENSITIVITY * dt);
    }
}

void Input::TakePendingAxisStep() {
    if (!axisStepPending_) return;
    // Cleared on first use, so further GetAxis calls in the frame read the same value instead of
    // stepping again.
    axisStepPending_ = false;
    StepAxes(Time::unscaledDeltaTime);
}

void Input::EndTouch(TouchSlot& slot, TouchPhase phase) {
    slot.touch.phase = phase;
    // Only the primary finger drives the simulated mouse; lifting another leaves button 0 alone.
    if (primaryFinger_ != slot.touch.fingerId) return;
    primaryFinger_ = -1;
    // Set raises the released flag only if the button was held.
    if (simulateMouseWithTouches) mouse_[0].Set(false);
}

float Input::GetAxis(std::string_view name) {
    const int i = AxisIndex(name);
    if (i < 0) return 0.0f;
    // Inside the Input phase time has not advanced yet; the step waits for it.
    if (!inInputPhase_) TakePendingAxisStep();
    return axes_[static_cast<std::size_t>(i)].value;
}

float Input::GetAxisRaw(std::string_view name) {
    const int i = AxisIndex(name);
    // Reads the keys directly, so the result is exactly -1, 0 or 1 and takes no pending step.
    return i < 0 ? 0.0f : RawOf(axes_[static_cast<std::size_t>(i)]);
}

}  // namespace wl
