/*
 * Each SDL event enters through Handle, which turns its position into drawable pixels or its key
 * or button into the engine's code and passes the result to InputBackend. The position helpers
 * scale by the sizes stored in SetSurface, so that has to run before positions mean anything;
 * until then the surface counts as 1 by 1. What is down is remembered in fingers_, buttonsHeld_
 * and keysHeld_, and ReleaseAll walks these to end whatever is still held. In touch mode the mouse
 * goes through the same finger methods as real touches.
 */
#include "platform/sdl/SdlInputMapper.h"

#include <algorithm>

#include "engine/input/InputBackend.h"

namespace wl {

void SdlInputMapper::SetSurface(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // A minimised window reports zero; keep the last usable scale.
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return;
    // The window sizes are divisors in WindowToScreen, so only positive values may get this far.
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

Vector2 SdlInputMapper::WindowToScreen(float x, float y) const {
    // The centre of the window point, flipped so y grows up the screen.
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // With an 800x600 window on a 1600x1200 drawable the scale is 2, so the bottom-left point (0,
    // 599) becomes (1, 1) and the top-left (0, 0) becomes (1, 1199).
    return {(x + 0.5f) * sx, (static_cast<float>(windowHeight_) - y - 0.5f) * sy};
}

Vector2 SdlInputMapper::NormalisedToScreen(float x, float y) const {
    // SDL gives finger positions as shares of the window with y growing downwards; on a 1600x1200
    // drawable (0.25, 0.25) becomes (400, 900).
    return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

KeyCode SdlInputMapper::MapKey(SDL_Keycode key) {
    // The offset arithmetic needs KeyCode to list its letters in a row as SDL does: SDLK_c is A +
    // 2. The digits and F1 to F12 below rely on the same.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_SPACE: return KeyCode::Space;
        // Both Enter keys share one code, and so one entry in keysHeld_.
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        default: return KeyCode::None;
    }
}

// The engine's order differs from SDL's, which puts middle before right. The results 0 to 2 also
// index buttonsHeld_, so a further button needs a larger array.
int SdlInputMapper::MapMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// True means the event was of an input kind, even when it was dropped as synthetic or had no
// mapping.
bool SdlInputMapper::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            const Vector2 p = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Motion with no button down finds no MOUSE_FINGER in fingers_ and is ignored, so
            // hovering sends nothing in touch mode.
            if (touchMode_)
                FingerMoved(MOUSE_FINGER, p);
            else
                InputBackend::SetMousePosition(p);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) HandleMouseButton(e.button);
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || touchMode_) return true;
            // A flipped wheel reports its amounts with the sign reversed; multiplying by -1 undoes
            // that, so 1.0 becomes -1.0.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InputBackend::Scroll(Vector2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            const Vector2 p = NormalisedToScreen(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN)
                FingerDown(e.tfinger.fingerId, p);
            else if (e.type == SDL_FINGERMOTION)
                FingerMoved(e.tfinger.fingerId, p);
            else
                FingerUp(e.tfinger.fingerId, p, false);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key);
            return true;
        case SDL_TEXTINPUT:
            // Text travels apart from key events, so one keystroke can produce both a Key and a
            // Text call.
            InputBackend::Text(e.text.text);
            return true;
        default:
            return false;
    }
}

void SdlInputMapper::HandleMouseButton(const SDL_MouseButtonEvent& e) {
    const Vector2 p = WindowToScreen(static_cast<float>(e.x), static_cast<float>(e.y));
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    if (touchMode_) {
        if (e.button != SDL_BUTTON_LEFT) return;
        if (down)
            FingerDown(MOUSE_FINGER, p);
        else
            FingerUp(MOUSE_FINGER, p, false);
        return;
    }
    const int button = MapMouseButton(e.button);
    if (button < 0) return;
    // The position goes first, so the press or release takes place where the click was and not at
    // the last motion.
    InputBackend::SetMousePosition(p);
    buttonsHeld_[static_cast<std::size_t>(button)] = down;
    InputBackend::MouseButton(button, down);
}

void SdlInputMapper::HandleKey(const SDL_KeyboardEvent& e) {
    // Held keys repeat in SDL; the game sees one press until the release.
    if (e.repeat != 0) return;
    const KeyCode key = MapKey(e.keysym.sym);
    if (key == KeyCode::None) return;
    const bool down = e.type == SDL_KEYDOWN;
    // Recorded so that ReleaseAll can send the release if SDL's own never comes.
    keysHeld_[static_cast<std::size_t>(key)] = down;
    InputBackend::Key(key, down);
}

void SdlInputMapper::FingerDown(SDL_FingerID sdlId, Vector2 position) {
    // A finger we think is still down lost its lift somewhere; end it first.
    auto same = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.sdlId == sdlId; });
    // FingerUp erases the entry, so `same` is invalid afterwards; the position is passed by value
    // and survives the erase.
    if (same != fingers_.end()) FingerUp(sdlId, same->position, true);
    // The smallest free id, so ids stay small and a lone finger is always 0.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
    // With ids 0 and 1 down, lifting 0 frees it, and the next finger gets 0 again while the other
    // stays 1.
    fingers_.push_back({sdlId, id, position});
    InputBackend::TouchBegan(id, position);
}

void SdlInputMapper::FingerMoved(SDL_FingerID sdlId, Vector2 position) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.sdlId == sdlId; });
    // A finger cancelled by ReleaseAll may go on moving; it stays ignored until its next press.
    if (it == fingers_.end()) return;
    // Kept because a later cancel has no position of its own and ends the touch here.
    it->position = position;
    InputBackend::TouchMoved(it->id, position);
}

void SdlInputMapper::FingerUp(SDL_FingerID sdlId, Vector2 position, bool canceled) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.sdlId == sdlId; });
    if (it == fingers_.end()) return;
    if (canceled)
        InputBackend::TouchCanceled(it->id, position);
    else
        InputBackend::TouchEnded(it->id, position);
    // Erased only after the report, which still reads the id; from here on the id is free for
    // another finger.
    fingers_.erase(it);
}

// Each FingerUp removes the front finger, which is what ends the loop. Fingers are cancelled
// rather than ended, and a second call in a row sends nothing.
void SdlInputMapper::ReleaseAll() {
    while (!fingers_.empty()) FingerUp(fingers_.front().sdlId, fingers_.front().position, true);
    for (std::size_t b = 0; b < buttonsHeld_.size(); ++b)
        if (buttonsHeld_[b]) {
            buttonsHeld_[b] = false;
            InputBackend::MouseButton(static_cast<int>(b), false);
        }
    for (std::size_t k = 0; k < keysHeld_.size(); ++k)
        if (keysHeld_[k]) {
            keysHeld_[k] = false;
            InputBackend::Key(static_cast<KeyCode>(k), false);
        }
}

}  // namespace wl
