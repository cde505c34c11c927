#include "platform/web/WebInput.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/ui/TextLayout.h"

namespace wl {

// The page's text field calls these: one character typed (a Unicode code
// point), and an erase a phone's keyboard sends as an edit, not as a key.
extern "C" EMSCRIPTEN_KEEPALIVE void wakeline_typed(int codePoint) {
    if (codePoint < 0x20 || codePoint == 0x7f || codePoint > 0x10ffff) return;
    const std::string utf8 = TextLayout::Encode(static_cast<char32_t>(codePoint));
    if (utf8.empty()) return;
    InputBackend::Text(utf8);
}

extern "C" EMSCRIPTEN_KEEPALIVE void wakeline_erased() {
    InputBackend::Key(KeyCode::Backspace, true);
    InputBackend::Key(KeyCode::Backspace, false);
}

void WebInput::FollowTextEntry() {
    if (Input::textEntryWanted() == textEntry_) return;
    textEntry_ = !textEntry_;
    EM_ASM({ if (Module.wakelineTextEntry) Module.wakelineTextEntry(!!$0); }, textEntry_);
}

void WebInput::SetSurface(double left, double top, double cssWidth, double cssHeight, int pixelWidth,
                          int pixelHeight) {
    left_ = left;
    top_ = top;
    cssWidth_ = std::max(cssWidth, 1.0);
    cssHeight_ = std::max(cssHeight, 1.0);
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
}

void WebInput::Listen(const char* canvas) {
    // True from a callback keeps the browser from scrolling, zooming or
    // sending the mouse events it makes up for a finger.
    emscripten_set_touchstart_callback(canvas, this, true, &OnTouch);
    emscripten_set_touchmove_callback(canvas, this, true, &OnTouch);
    emscripten_set_touchend_callback(canvas, this, true, &OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, true, &OnTouch);
    emscripten_set_mousedown_callback(canvas, this, true, &OnMouse);
    // Moves and lifts are followed over the whole page, so a drag that
    // leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, false, &OnMouse);
    emscripten_set_wheel_callback(canvas, this, true, &OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &OnKey);
}

Vector2 WebInput::ToScreen(double x, double y) const {
    const double sx = pixelWidth_ / cssWidth_, sy = pixelHeight_ / cssHeight_;
    return {static_cast<float>(x * sx), static_cast<float>((cssHeight_ - y) * sy)};
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* self = static_cast<WebInput*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vector2 p = self->ToScreen(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: self->FingerDown(t.identifier, p); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: self->FingerMoved(t.identifier, p); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: self->FingerUp(t.identifier, p, false); break;
            default: self->FingerUp(t.identifier, p, true); break;
        }
    }
    return true;
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* self = static_cast<WebInput*>(data);
    // The press is heard on the canvas, moves and lifts on the whole page:
    // all are measured from where the canvas sits in the window, so a canvas
    // in the middle of a wide window reads them alike.
    const Vector2 p = self->ToScreen(static_cast<double>(e->clientX) - self->left_,
                                     static_cast<double>(e->clientY) - self->top_);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        self->FingerMoved(MOUSE_FINGER, p);
        return false;
    }
    if (e->button != 0) return false;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        self->FingerDown(MOUSE_FINGER, p);
    else
        self->FingerUp(MOUSE_FINGER, p, false);
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

EM_BOOL WebInput::OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
    auto* self = static_cast<WebInput*>(data);
    // The page's wheel counts pixels, lines or pages down and right; the
    // game's counts notches up and right, as a desktop mouse's do.
    const double perNotch = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
    const Vector2 notches(static_cast<float>(e->deltaX / perNotch), static_cast<float>(-e->deltaY / perNotch));
    if (!std::isfinite(notches.x) || !std::isfinite(notches.y)) return true;
    // The wheel scrolls what is under the pointer, which no finger marks here.
    InputBackend::SetMousePosition(
        self->ToScreen(static_cast<double>(e->mouse.targetX), static_cast<double>(e->mouse.targetY)));
    InputBackend::Scroll(notches);
    return true;
}

EM_BOOL WebInput::OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    auto* self = static_cast<WebInput*>(data);
    KeyCode key = MapKey(e->code);
    // A phone's keyboard may name its Enter and Backspace only by their meaning.
    if (key == KeyCode::None && std::strcmp(e->key, "Enter") == 0) key = KeyCode::Return;
    if (key == KeyCode::None && std::strcmp(e->key, "Backspace") == 0) key = KeyCode::Backspace;
    if (key == KeyCode::None) return false;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    bool& held = self->keysHeld_[static_cast<std::size_t>(key)];
    // A key the game holds is let go wherever its release comes.
    if (!down) {
        if (held) InputBackend::Key(key, false);
        held = false;
        return false;
    }
    // The browser's shortcuts (with Ctrl, Alt or the command key) are the
    // browser's, and so is every key while the game's canvas has no focus.
    if (e->ctrlKey || e->altKey || e->metaKey || !GameHasFocus()) return false;
    // The F keys and Tab reach the game too but stay the browser's (reload,
    // its tools, moving the focus on). While the game takes typed text, the
    // keys that type go on to the text field (the game reads their text);
    // the ones the game acts on stop here.
    const bool browsers = key == KeyCode::Tab || (key >= KeyCode::F1 && key <= KeyCode::F12);
    const bool acted = key == KeyCode::Return || key == KeyCode::Backspace || key == KeyCode::Escape;
    const bool handled = !browsers && (!self->textEntry_ || acted);
    // A held key repeats; the game sees one press until the release.
    if (e->repeat) return handled;
    held = true;
    InputBackend::Key(key, true);
    return handled;
}

bool WebInput::GameHasFocus() {
    return EM_ASM_INT({ return Module.wakelineHasFocus ? (Module.wakelineHasFocus() ? 1 : 0) : 1; }) != 0;
}

KeyCode WebInput::MapKey(const char* code) {
    const std::string_view c = code;
    if (c.size() == 4 && c.substr(0, 3) == "Key" && c[3] >= 'A' && c[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c[3] - 'A'));
    if (c.size() == 6 && c.substr(0, 5) == "Digit" && c[5] >= '0' && c[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c[5] - '0'));
    if (c.size() >= 2 && c.size() <= 3 && c[0] == 'F' && c[1] >= '1' && c[1] <= '9') {
        const int n = c.size() == 2 ? c[1] - '0' : (c[1] - '0') * 10 + (c[2] - '0');
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    if (c == "ArrowUp") return KeyCode::UpArrow;
    if (c == "ArrowDown") return KeyCode::DownArrow;
    if (c == "ArrowLeft") return KeyCode::LeftArrow;
    if (c == "ArrowRight") return KeyCode::RightArrow;
    if (c == "Space") return KeyCode::Space;
    if (c == "Enter" || c == "NumpadEnter") return KeyCode::Return;
    if (c == "Escape") return KeyCode::Escape;
    if (c == "Backspace") return KeyCode::Backspace;
    if (c == "Tab") return KeyCode::Tab;
    if (c == "ShiftLeft") return KeyCode::LeftShift;
    return KeyCode::None;
}

void WebInput::FingerDown(long pageId, Vector2 position) {
    // A finger we think is still down lost its lift somewhere; end it first.
    auto same = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pageId == pageId; });
    if (same != fingers_.end()) FingerUp(pageId, same->position, true);
    // The smallest free id, so ids stay small and a lone finger is always 0.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({pageId, id, position});
    InputBackend::TouchBegan(id, position);
}

void WebInput::FingerMoved(long pageId, Vector2 position) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pageId == pageId; });
    if (it == fingers_.end()) return;
    it->position = position;
    InputBackend::TouchMoved(it->id, position);
}

void WebInput::FingerUp(long pageId, Vector2 position, bool canceled) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pageId == pageId; });
    if (it == fingers_.end()) return;
    if (canceled)
        InputBackend::TouchCanceled(it->id, position);
    else
        InputBackend::TouchEnded(it->id, position);
    fingers_.erase(it);
}

void WebInput::ReleaseAll() {
    while (!fingers_.empty()) FingerUp(fingers_.front().pageId, fingers_.front().position, true);
    for (std::size_t k = 0; k < keysHeld_.size(); ++k)
        if (keysHeld_[k]) {
            keysHeld_[k] = false;
            InputBackend::Key(static_cast<KeyCode>(k), false);
        }
}

}  // namespace wl
