#pragma once
// Game controllers as the game meets them: SDL's controller events turned
// into the keys the game already reads. The left stick and the d-pad hold
// the arrow keys (in a run they steer and slow the boat as the keyboard's
// arrows do; in the menus they move the focus), the south button is Return
// (presses the focused control) and the east button is Escape (back).
// Controllers plugged in while the game runs are opened at once.
#include <SDL.h>

#include <array>
#include <vector>

#include "engine/input/KeyCode.h"

namespace wl {

class SdlGamepad {
public:
    // A stick counts as pushed past this share of its travel and as let go
    // below the second, so a stick resting near the edge does not flicker.
    static constexpr float PUSH = 0.5f;
    static constexpr float RELEASE = 0.35f;

    SdlGamepad() = default;
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // Handles controller events; false for any other event.
    bool Handle(const SDL_Event& e);
    // Lets go of every key a controller holds (focus loss).
    void ReleaseAll();
    // Closes every controller, before SDL's controller subsystem stops.
    void CloseAll();
    int openCount() const { return static_cast<int>(pads_.size()); }

private:
    enum Source { DpadLeft, DpadRight, DpadUp, DpadDown, StickLeft, StickRight, StickUp, StickDown, South, East,
                  SourceCount };
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::array<bool, SourceCount> held{};
    };

    static KeyCode KeyOf(Source source);
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    Pad* Find(SDL_JoystickID id);
    void Set(Pad& pad, Source source, bool held);
    void Stick(Pad& pad, Source negative, Source positive, float value);
    // Sends the key changes the sources' new state makes.
    void Publish();

    std::vector<Pad> pads_;
    std::array<bool, static_cast<int>(KeyCode::Count)> keysHeld_{};
};

}  // namespace wl
