#pragma once
// One pointer (a finger or the mouse) as the widgets see it while it is down.
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace wl {

class Component;
class Graphic;

struct PointerEventData {
    static constexpr int MOUSE_ID = -1;
    // The taps of the keyboard and the gamepad, which have no position of their own.
    static constexpr int KEY_ID = -2;

    int pointerId = MOUSE_ID;
    Vector2 position{0.0f};       // screen pixels, origin bottom-left
    Vector2 delta{0.0f};          // since the last event
    Vector2 pressPosition{0.0f};
    Ref<Graphic> pressRaycast;    // what was hit when the pointer went down
    Ref<Graphic> currentRaycast;  // what is under the pointer now
    Ref<Component> pointerPress;  // receives the release
    Ref<Component> clickTarget;   // receives the click if the release lands on it
    Ref<Component> pointerDrag;   // receives the drag
    bool eligibleForClick = false;
    bool dragging = false;
    // A drag handler clears this to follow the pointer from the first pixel (sliders).
    bool useDragThreshold = true;
};

}  // namespace wl
