/*
 * Makes game controllers act as keyboard keys. Handle takes SDL events and updates which sources
 * each pad holds; Publish then merges all pads into one set of keys and sends InputBackend only
 * the changes. Because keys are derived from the whole state each time, two sources or two pads
 * can share a key without releasing it early.
 */
#include "platform/sdl/SdlGamepad.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/InputBackend.h"

namespace wl {

// D-pad and stick directions share the arrow keys.
KeyCode SdlGamepad::KeyOf(Source source) {
    switch (source) {
        case DpadLeft: case StickLeft: return KeyCode::LeftArrow;
        case DpadRight: case StickRight: return KeyCode::RightArrow;
        case DpadUp: case StickUp: return KeyCode::UpArrow;
        case DpadDown: case StickDown: return KeyCode::DownArrow;
        case South: return KeyCode::Return;
        case East: return KeyCode::Escape;
        default: return KeyCode::None;
    }
}

SdlGamepad::~SdlGamepad() { CloseAll(); }

// Sends no key releases; ReleaseAll does that.
void SdlGamepad::CloseAll() {
    for (Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
    pads_.clear();
    keysHeld_.fill(false);
}

// The pointer goes into pads_, so it is good only until a pad is added or removed.
SdlGamepad::Pad* SdlGamepad::Find(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

void SdlGamepad::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts opens of the same controller, so closing here drops only the extra one.
    if (Find(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    pads_.push_back({c, id, {}});
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void SdlGamepad::Close(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // The pad must still be in pads_, holding nothing, when Publish runs, so that its keys go up
    // unless another pad holds them.
    it->held.fill(false);
    Publish();
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
}

void SdlGamepad::Set(Pad& pad, Source source, bool held) {
    pad.held[source] = held;
    Publish();
}

void SdlGamepad::Stick(Pad& pad, Source negative, Source positive, float value) {
    // Past PUSH one way holds that side; back under RELEASE lets it go.
    const auto update = [&](Source s, float v) {
        // A value between the two thresholds changes nothing, so a stick resting near one does not
        // flicker.
        if (v >= PUSH) pad.held[s] = true;
        else if (v < RELEASE) pad.held[s] = false;
    };
    // The negative side sees the value mirrored: -0.9 counts as 0.9 towards it. Updating both
    // sides before publishing lets a stick flung across release one key and press the other in one
    // go.
    update(negative, -value);
    update(positive, value);
    Publish();
}

// With d-pad left and stick left both held, letting go of one leaves LeftArrow set, so no event is
// sent.
void SdlGamepad::Publish() {
    std::array<bool, static_cast<int>(KeyCode::Count)> now{};
    for (const Pad& p : pads_)
        for (int s = 0; s < SourceCount; ++s)
            if (p.held[static_cast<std::size_t>(s)]) now[static_cast<std::size_t>(KeyOf(static_cast<Source>(s)))] = true;
    // Index 0 is left out and never sent as a key.
    for (std::size_t k = 1; k < now.size(); ++k)
        if (now[k] != keysHeld_[k]) {
            keysHeld_[k] = now[k];
            InputBackend::Key(static_cast<KeyCode>(k), now[k]);
        }
}

void SdlGamepad::ReleaseAll() {
    for (Pad& p : pads_) p.held.fill(false);
    Publish();
}

bool SdlGamepad::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index; in the other events handled here it
            // is the instance id that Find expects.
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = Find(e.cbutton.which);
            // Events from pads that are not open still count as handled.
            if (!pad) return true;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Set(*pad, DpadLeft, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Set(*pad, DpadRight, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: Set(*pad, DpadUp, down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Set(*pad, DpadDown, down); break;
                case SDL_CONTROLLER_BUTTON_A: Set(*pad, South, down); break;
                case SDL_CONTROLLER_BUTTON_B: Set(*pad, East, down); break;
                default: break;
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = Find(e.caxis.which);
            if (!pad) return true;
            // The lowest reading, -32768, lands just beyond -1, which the threshold tests
            // tolerate.
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // SDL's stick y grows downwards.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Stick(*pad, StickLeft, StickRight, v);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Stick(*pad, StickUp, StickDown, v);
            return true;
        }
        default:
            // Tells the caller the event was not a controller event handled here.
            return false;
    }
}

}  // namespace wl
