#pragma once
// What the player is doing this frame: touches, mouse, keys and the two
// steering axes. Read-only for the game; backends and scripts feed it through
// InputBackend, and Input::Install applies their events at each frame start.
//
// Axes step once per frame with that frame's Time::unscaledDeltaTime. The
// Input phase runs before time advances, so the step is taken lazily: on the
// first GetAxis of the frame, or at the start of the next frame if nobody
// read it. Either way every frame steps exactly once with its own delta, so a
// run replays the same whether or not the game polls the axis. The target an
// axis moves to is the key state right after the frame's events were applied.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

namespace wl {

class Engine;

class Input {
public:
    static constexpr int MOUSE_BUTTONS = 3;
    // Axis response, units per second.
    static constexpr float AXIS_SENSITIVITY = 3.0f;
    static constexpr float AXIS_GRAVITY = 3.0f;

    // Registers the frame-start handler on EnginePhase::Input. Installing
    // twice is harmless: the frame start runs once per frame.
    static void Install(Engine& engine);

    static int touchCount() { return static_cast<int>(touches_.size()); }
    // Out of range logs an error and returns a canceled touch.
    static Touch GetTouch(int index);

    static Vector3 mousePosition() { return Vector3(mousePosition_, 0.0f); }
    static Vector2 mouseScrollDelta() { return scrollDelta_; }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButtonUp(int button);    // released this frame

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // What was typed this frame as text (UTF-8): the keyboard's layout and
    // Shift applied, or what a phone's keyboard sent. Backends deliver text
    // only while a widget asks for text entry. Each Backspace pressed then
    // is a '\b' in it, where it came among the characters.
    static const std::string& inputString() { return inputString_; }
    // A widget that takes typed text asks for it while it is open, and
    // stops when it closes (each Begin matched by one End); backends open
    // their text input (a phone's on-screen keyboard) while any widget asks.
    static void BeginTextEntry() { ++textEntries_; }
    static void EndTextEntry() {
        if (textEntries_ > 0) --textEntries_;
    }
    static bool textEntryWanted() { return textEntries_ > 0; }

    // "Horizontal" (A/D, Left/Right) or "Vertical" (S/W, Down/Up), in [-1, 1].
    // An unknown name logs an error and reads 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);

    // The first finger down also drives mouse button 0 and the mouse position.
    static inline bool simulateMouseWithTouches = true;

    WL_STATICS_RESET(Input);

private:
    friend class InputBackend;

    struct ButtonState {
        bool held = false;
        bool down = false;  // pressed this frame
        bool up = false;    // released this frame
        void Set(bool pressed) {
            if (pressed == held) return;
            held = pressed;
            (pressed ? down : up) = true;
        }
    };
    struct TouchSlot {
        Touch touch;
        Vector2 frameStart{0.0f};
        // A finger that lifts in the frame it landed stays Began for that frame
        // and ends at the next frame start, so the game sees both.
        bool endQueued = false;
        TouchPhase endPhase = TouchPhase::Ended;
    };
    struct Axis {
        std::array<KeyCode, 2> negative;
        std::array<KeyCode, 2> positive;
        float value = 0.0f;
        float target = 0.0f;
    };

    static int AxisIndex(std::string_view name);
    static float RawOf(const Axis& axis);
    static void StepAxes(float dt);
    static void TakePendingAxisStep();
    // Lifts a finger: the touch reads `phase` this frame and goes at the next.
    static void EndTouch(TouchSlot& slot, TouchPhase phase);

    // Defined in the .cpp: the nested types are incomplete inside the class.
    static std::vector<TouchSlot> touches_;
    static int primaryFinger_;
    static Vector2 mousePosition_;
    static Vector2 scrollDelta_;
    static std::array<ButtonState, MOUSE_BUTTONS> mouse_;
    static std::array<ButtonState, static_cast<int>(KeyCode::Count)> keys_;
    static std::array<Axis, 2> axes_;
    static bool axisStepPending_;
    static bool inInputPhase_;
    static long startedFrame_;
    static inline std::string inputString_;
    static inline int textEntries_ = 0;
};

}  // namespace wl
