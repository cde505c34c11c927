#pragma once
// The desktop backend: an SDL2 window with an OpenGL 3.3 core context, the
// real-time clock, the engine with its systems installed, the renderer on the
// engine's render phase, SDL's events turned into input, focus and
// minimising into application pauses, and sound through SDL2_mixer.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/RealTimeClock.h"
#include "platform/sdl/SdlGamepad.h"
#include "platform/sdl/SdlInputMapper.h"

namespace wl {

struct SdlWindowOptions {
    int width = Screen::DEFAULT_WIDTH;  // in SDL's window coordinates
    int height = Screen::DEFAULT_HEIGHT;
    bool fullscreen = false;
    bool touch = false;   // mobile input paths: the mouse acts as one finger
    bool hidden = false;  // tests and screenshots under a virtual display
    bool audio = true;
    // Screenshot runs keep playing when a virtual display moves the focus around.
    bool pauseOnFocusLoss = true;
    // Time steps by exactly one frame period per frame, without waiting, so a
    // seeded screenshot run draws the same picture however fast the machine is.
    bool fixedStep = false;
    // Asked larger than the screen, the window opens smaller with the same
    // shape, whole on the screen. Screenshots and recordings want the exact
    // size asked, whatever the screen.
    bool fitToScreen = true;
    // Off, the desktop's pointer, keyboard, touch screen and pads reach
    // nothing: a seeded screenshot run draws the same picture wherever the
    // pointer wanders and whatever windows come and go over it.
    bool deviceInput = true;
    std::string title = "Wakeline";
    // Above 0: time steps by exactly this many seconds a frame, whatever
    // frame rate the game asks for, without waiting (recordings).
    double stepSeconds = 0;
    // Each key pressed (repeats left out), whether or not the game's input
    // hears it: watching a record listens to the keys while the game hears nothing.
    std::function<void(KeyCode)> onKeyDown;
};

class SdlPlatform {
public:
    // Null with the reason in `error` (no display, no GL 3.3 core context,
    // a shader that does not build).
    static std::unique_ptr<SdlPlatform> Create(const SdlWindowOptions& options, std::string& error);
    // A window telling the player why the game cannot start, waiting for
    // them to close it; false (nothing shown) without a display.
    static bool ShowError(const std::string& title, const std::string& message);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Engine& engine() { return *engine_; }
    GlRenderer& renderer() { return *renderer_; }
    SdlInputMapper& input() { return input_; }
    SdlGamepad& gamepad() { return gamepad_; }
    const RealTimeClock& clock() const { return clock_; }
    // The clock of exact steps (stepSeconds above 0), whose step may change each frame; null otherwise.
    FixedStepClock* steppedClock() { return steppedClock_.get(); }
    // Real seconds the last frame waited for its start; none when time steps
    // by exact frames (the waits are simulated then).
    double pacingWait() const { return fixedStep_ || steppedClock_ ? 0.0 : clock_.lastWait(); }

    // A frame is PumpEvents, engine().Step() (which draws), Present.
    // PumpEvents returns false once the window was closed.
    bool PumpEvents();
    void Present();
    bool RunFrame();

    // Hands one SDL event to the backend as if the system had sent it.
    void HandleEvent(const SDL_Event& event);

    bool quitRequested() const { return quit_; }
    bool paused() const { return paused_; }
    bool minimised() const { return minimised_; }
    // Desktop full screen at the monitor's size, and back to the window it was.
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;

    // Development hooks, for tests that follow the layout through the
    // window's changes: a resize as a window manager makes it, and a key
    // pressed and let go as the keyboard sends it (both through SDL's queue).
    void RequestWindowSize(int width, int height);
    void PushKey(SDL_Keycode key, Uint16 modifiers);
    // Off, frames run without drawing or presenting anything: a screenshot
    // run that only needs its last frames gets there sooner.
    void SetDrawing(bool drawing) { drawing_ = drawing; }

    // The frame drawn since the last Present, as PNG. Call between Step and Present.
    bool SaveScreenshot(const std::filesystem::path& path, std::string& error);

private:
    SdlPlatform() = default;
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void UpdateSurface();
    void UpdatePaused();

    SdlWindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoStarted_ = false;
    std::unique_ptr<GlRenderer> renderer_;
    RealTimeClock clock_;
    std::unique_ptr<FixedStepClock> steppedClock_;
    bool fixedStep_ = false;
    std::chrono::steady_clock::time_point drawStart_{};
    std::unique_ptr<Engine> engine_;
    SdlInputMapper input_;
    SdlGamepad gamepad_;
    bool controllersStarted_ = false;
    bool quit_ = false;
    bool paused_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool drawing_ = true;
    bool textInput_ = false;
    // Where the window was before it went full screen, to go back to.
    SDL_Rect windowed_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
};

}  // namespace wl
