#include "platform/sdl/SdlPlatform.h"

#include <memory>

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModel.h"
#include "engine/render/SceneScale.h"
#include "engine/storage/Application.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlMixerAudioDevice.h"
#include "platform/sdl/WindowIcon.h"
#include "platform/sdl/WindowPlacement.h"

namespace wl {

namespace {

bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool NoDisplayNamed() { return !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY") && !HasEnv("SDL_VIDEODRIVER"); }

std::string NoVideoReason() {
    if (NoDisplayNamed()) return "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    // The player learns which display was tried, as their environment names it.
    std::string named;
    if (HasEnv("WAYLAND_DISPLAY")) named = "the Wayland display \"" + std::string(std::getenv("WAYLAND_DISPLAY")) + "\"";
    if (HasEnv("DISPLAY"))
        named += (named.empty() ? "" : " or ") + std::string("the X display \"") + std::getenv("DISPLAY") + "\"";
    if (named.empty()) named = "a display with SDL's '" + std::string(std::getenv("SDL_VIDEODRIVER")) + "' driver";
    return "no display could be opened: tried " + named + " (" + SDL_GetError() + ")";
}

// With only an X display named, SDL need not probe for Wayland first (whose
// library prints its own complaints when there is none).
void PreferTheNamedDisplay() {
    if (HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY") && !HasEnv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

// SDL falls back to drivers that draw nowhere; a player would see nothing,
// so unless someone asked for one by name they count as no display.
bool DrawsNowhere(const char* driver) {
    if (HasEnv("SDL_VIDEODRIVER") || !driver) return false;
    const std::string d = driver;
    return d == "offscreen" || d == "dummy" || d == "evdev";
}

#if defined(__SANITIZE_ADDRESS__)
// The leak checker runs at exit, after the GL vendor library has unloaded
// Mesa's driver: the driver's one-off allocations would have no module to be
// matched against, and the checker trips over the thread-local storage the
// unloaded modules leave behind. Sanitizer builds keep them loaded.
void KeepGlDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libGLX_mesa") || std::strstr(name, "libEGL_mesa")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepGlDriversLoaded() {}
#endif

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// One-off allocations the GL driver, LLVM and D-Bus never free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libLLVM\nleak:libdbus-1.so\nleak:libGLX_mesa.so\n";
}
#endif

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlWindowOptions& options, std::string& error) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->options_ = options;
    p->input_ = SdlInputMapper(options.touch);

    // One path per finger: SDL must not turn touches into mouse events or the
    // mouse into touches; the input mapper decides which path a contact takes.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Without a display named anywhere SDL would only probe its way to a
    // driver that draws nowhere, printing the probes' complaints on the way.
    PreferTheNamedDisplay();
    if (NoDisplayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = NoVideoReason();
        return nullptr;
    }
    p->videoStarted_ = true;
    // Controllers are a bonus: without the subsystem the game still plays.
    p->controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (DrawsNowhere(SDL_GetCurrentVideoDriver())) {
        SDL_SetError("only SDL's '%s' video driver is available", SDL_GetCurrentVideoDriver());
        error = NoVideoReason();
        return nullptr;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    p->windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options.width, 1),
                    std::max(options.height, 1)};
    SDL_Rect usable{};
    const bool fit = options.fitToScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    if (fit) p->windowed_ = FitWindow(options.width, options.height, usable);
    SDL_Rect at = p->windowed_;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the monitor's size: without a window manager to honour the
        // full-screen request, the window would stay its windowed size.
        if (SDL_Rect display; SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0) at = display;
    }
    p->window_ = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.w, at.h, flags);
    if (!p->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    // The window manager's frame is known once the window is shown: the
    // title bar must fit on the screen too.
    if (WindowFrame f; fit && SDL_GetWindowBordersSize(p->window_, &f.top, &f.left, &f.bottom, &f.right) == 0 &&
                       (f.top || f.left || f.bottom || f.right)) {
        p->windowed_ = FitWindow(options.width, options.height, usable, f);
        if (!options.fullscreen) {
            SDL_SetWindowSize(p->window_, p->windowed_.w, p->windowed_.h);
            SDL_SetWindowPosition(p->window_, p->windowed_.x, p->windowed_.y);
        }
    }
    // F11 leaves full screen for the size asked for.
    if (options.fullscreen) SDL_SetWindowSize(p->window_, p->windowed_.w, p->windowed_.h);
    if (!options.fullscreen) {
        SDL_Rect now{};
        SDL_GetWindowPosition(p->window_, &now.x, &now.y);
        SDL_GetWindowSize(p->window_, &now.w, &now.h);
        const bool smaller = now.w != options.width || now.h != options.height;
        Log::Info("window: " + std::to_string(now.w) + "x" + std::to_string(now.h) + " at " + std::to_string(now.x) +
                  "," + std::to_string(now.y) +
                  (smaller ? " (" + std::to_string(options.width) + "x" + std::to_string(options.height) +
                                 " was asked; the screen has room for " + std::to_string(usable.w) + "x" +
                                 std::to_string(usable.h) + ")"
                           : ""));
    }
    if (std::string iconError; !WindowIcon::Apply(p->window_, WindowIcon::File(), iconError))
        Log::Warning("the window has no icon: " + iconError);
    p->context_ = SDL_GL_CreateContext(p->window_);
    if (!p->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(p->window_, p->context_);
    // SDL turns text input on for every window; the game's typing comes only
    // while a widget asks for it (PumpEvents follows the wish).
    SDL_StopTextInput();
    KeepGlDriversLoaded();
    // The clock paces the frames; vsync on top would only add waiting.
    SDL_GL_SetSwapInterval(0);
    p->renderer_ = GlRenderer::Create(error);
    if (!p->renderer_) return nullptr;
    RenderBackend::SetCurrent(p->renderer_.get());
    Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    Application::isMobilePlatform = options.touch;
    p->UpdateSurface();

    p->fixedStep_ = options.fixedStep;
    if (options.fixedStep) {
        // Waiting advances the simulated time instead of the thread.
        auto simulated = std::make_shared<double>(0.0);
        p->clock_ = RealTimeClock([simulated] { return *simulated; }, [simulated](double s) { *simulated += s; });
    }
    if (options.stepSeconds > 0) {
        p->steppedClock_ = std::make_unique<FixedStepClock>(options.stepSeconds);
        p->engine_ = std::make_unique<Engine>(*p->steppedClock_);
    } else {
        p->engine_ = std::make_unique<Engine>(p->clock_);
    }
    Engine& engine = *p->engine_;
    // The same systems as the headless platform, plus the real drawing.
    Input::Install(engine);
    UiSystem::Install(engine);
    RenderModel::Install(engine);
    Tweens::Install(engine);
    Physics::Install(engine);
    Audio::Install(engine);
    SdlPlatform* self = p.get();
    engine.AddPhaseHandler(EnginePhase::Render, [self] {
        self->drawStart_ = std::chrono::steady_clock::now();
        if (!self->minimised_ && self->drawing_) self->renderer_->Render();
    });
    // The scene's drawing scale follows how long drawing takes; a recording
    // and a screenshot run keep every frame whole, so their pictures do not
    // depend on how busy the machine is.
    SceneScale::SetActive(options.stepSeconds <= 0 && !options.fixedStep);
    if (options.audio) Audio::SetDevice(std::make_unique<SdlMixerAudioDevice>());
    return p;
}

bool SdlPlatform::ShowError(const std::string& title, const std::string& message) {
    if (NoDisplayNamed()) return false;
    PreferTheNamedDisplay();
    // With the display's own driver started, SDL draws the box itself rather
    // than look for a desktop's dialog program first. Ctrl-C or a logout
    // still ends the game while the box waits.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool ok = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
    if (!ok) Log::Info(std::string("the window telling it could not be shown: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return ok;
}

SdlPlatform::~SdlPlatform() {
    // Objects and their components go first, then the GPU side, then the window.
    engine_.reset();
    if (options_.audio && videoStarted_) Audio::SetDevice(nullptr);
    if (RenderBackend::current() == renderer_.get()) RenderBackend::SetCurrent(nullptr);
    renderer_.reset();
    SceneScale::SetActive(false);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    gamepad_.CloseAll();
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

bool SdlPlatform::PumpEvents() {
    if (Input::textEntryWanted() != textInput_) {
        textInput_ = !textInput_;
        if (textInput_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Not every change of the drawable comes with an event of its own (a
    // full-screen switch the window manager finishes later, a move to a
    // screen of another density), so the frame always reads it.
    UpdateSurface();
    return !quit_;
}

void SdlPlatform::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            return;
        case SDL_KEYDOWN:
            if (options_.onKeyDown && e.key.repeat == 0) options_.onKeyDown(SdlInputMapper::MapKey(e.key.keysym.sym));
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) SetFullscreen(!fullscreen());
            // Alt+Enter is the window's, not the game's: the game never sees that Enter.
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT) != 0) {
                if (e.key.repeat == 0) SetFullscreen(!fullscreen());
                return;
            }
            break;
        default:
            break;
    }
    if (!options_.deviceInput) return;
    if (gamepad_.Handle(e)) return;
    input_.Handle(e);
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateSurface();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            UpdateSurface();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            // The releases of whatever was held go to another window.
            input_.ReleaseAll();
            gamepad_.ReleaseAll();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        default:
            return;
    }
    UpdatePaused();
}

void SdlPlatform::UpdatePaused() {
    const bool paused = minimised_ || (options_.pauseOnFocusLoss && !focused_);
    if (paused == paused_ || !engine_) return;
    paused_ = paused;
    engine_->ApplicationPause(paused);
}

void SdlPlatform::UpdateSurface() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A minimised window can report nothing; keep the last good size then.
    if (dw <= 0 || dh <= 0 || ww <= 0 || wh <= 0) return;
    Screen::SetResolution(dw, dh);
    input_.SetSurface(ww, wh, dw, dh);
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::SetDpi(ddpi * static_cast<float>(dw) / static_cast<float>(ww));
}

void SdlPlatform::Present() {
    if (minimised_ || !drawing_) return;
    SDL_GL_SwapWindow(window_);
    const int rate = Application::targetFrameRate > 0 ? Application::targetFrameRate : RealTimeClock::DEFAULT_FRAME_RATE;
    SceneScale::AddFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - drawStart_).count(),
                         1000.0 / rate);
}

bool SdlPlatform::RunFrame() {
    if (!PumpEvents()) return false;
    engine_->Step();
    Present();
    return true;
}

void SdlPlatform::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (on) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        // The window covers the monitor before it asks to be full screen: a
        // desktop without a window manager would leave it its windowed size,
        // and SDL would report the monitor's size for it all the same.
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (SDL_Rect bounds; display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, std::max(windowed_.w, 1), std::max(windowed_.h, 1));
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    UpdateSurface();
}

void SdlPlatform::RequestWindowSize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1));
}

void SdlPlatform::PushKey(SDL_Keycode key, Uint16 modifiers) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.windowID = SDL_GetWindowID(window_);
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = modifiers;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

bool SdlPlatform::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool SdlPlatform::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
    const int w = Screen::width(), h = Screen::height();
    const auto pixels = renderer_->ReadScreen(w, h);
    return PngFile::Write(path, w, h, pixels, error);
}

}  // namespace wl
