/*
 * Follows one pointer, the first touch or else the held left mouse button, and remembers both
 * whether its press began over the interface and whether it is there now. Claimed calls Observe
 * before reading these shared flags, so its answer is for this frame whichever caller comes first.
 */
#include "game/player/DisableCameraTouchOverUI.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace wl {

void DisableCameraTouchOverUI::ResetStatics() {
    // No frame has this number, so the next Observe does its work.
    observedFrame_ = -1;
    pointer_ = NONE;
    startedOverInterface_ = false;
    overInterface_ = false;
}

void DisableCameraTouchOverUI::Observe() {
    if (observedFrame_ == Time::frameCount) return;
    observedFrame_ = Time::frameCount;
    int pointer = NONE;
    bool began = false;
    Vector2 at{0.0f};
    if (Input::touchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        pointer = touch.fingerId;
        began = touch.phase == TouchPhase::Began;
        at = touch.position;
    } else if (Input::GetMouseButton(0)) {
        pointer = MOUSE;
        began = Input::GetMouseButtonDown(0);
        const Vector3 mouse = Input::mousePosition();
        at = {mouse.x, mouse.y};
    }
    if (pointer == NONE) {
        pointer_ = NONE;
        startedOverInterface_ = overInterface_ = false;
        return;
    }
    overInterface_ = EventSystem::IsPointerOverInterface(at);
    // A press first seen after it began (the game scene was just built) is
    // taken as beginning now.
    if (began || pointer != pointer_) startedOverInterface_ = overInterface_;
    // Stored after the comparison above, which needs the previous pointer to notice that another
    // finger has taken over.
    pointer_ = pointer;
}

bool DisableCameraTouchOverUI::Claimed() {
    Observe();
    return pointer_ != NONE && (startedOverInterface_ || overInterface_);
}

}  // namespace wl
