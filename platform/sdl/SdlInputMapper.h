#pragma once
// Turns SDL's mouse, keyboard and touch events into the engine's input
// events. Every physical contact takes exactly one path: a real finger is a
// touch (the engine lets the first finger drive the mouse), SDL's synthetic
// mouse events for fingers and synthetic touches for the mouse are dropped,
// and in touch mode the left mouse button acts as one finger instead of a
// mouse. Positions become screen pixels from the bottom-left of the drawable.
// Typed text (SDL's text input, on while the game asks for text entry) is
// the engine's typed text.
#include <SDL.h>

#include <array>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace wl {

class SdlInputMapper {
public:
    explicit SdlInputMapper(bool touchMode = false) : touchMode_(touchMode) {}

    bool touchMode() const { return touchMode_; }

    // Window size in SDL's coordinates and the drawable size in pixels (they
    // differ on high-density screens).
    void SetSurface(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Queues the engine events for `event`; false when it is not input.
    bool Handle(const SDL_Event& event);

    // Lets go of every key, button and finger (the window lost focus, so the
    // releases would never arrive).
    void ReleaseAll();

    // KeyCode::None for keys the game does not read.
    static KeyCode MapKey(SDL_Keycode key);
    // -1 for buttons the game does not read.
    static int MapMouseButton(Uint8 button);

    int fingersDown() const { return static_cast<int>(fingers_.size()); }

private:
    struct Finger {
        SDL_FingerID sdlId;
        int id;
        Vector2 position;
    };
    // The mouse as a finger in touch mode; SDL never hands out this id for a real finger.
    static constexpr SDL_FingerID MOUSE_FINGER = -1;

    Vector2 WindowToScreen(float x, float y) const;
    Vector2 NormalisedToScreen(float x, float y) const;
    void FingerDown(SDL_FingerID sdlId, Vector2 position);
    void FingerMoved(SDL_FingerID sdlId, Vector2 position);
    void FingerUp(SDL_FingerID sdlId, Vector2 position, bool canceled);
    void HandleMouseButton(const SDL_MouseButtonEvent& e);
    void HandleKey(const SDL_KeyboardEvent& e);

    bool touchMode_;
    int windowWidth_ = 1, windowHeight_ = 1;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    std::vector<Finger> fingers_;
    std::array<bool, static_cast<int>(KeyCode::Count)> keysHeld_{};
    std::array<bool, 3> buttonsHeld_{};
};

}  // namespace wl
