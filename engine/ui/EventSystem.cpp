/*
 * Turns the frame's touches, mouse and wheel into handler calls on interface components.
 * ProcessFrame feeds every change through Press, Move and Release, which share one record per
 * pointer id in `pointers_`; Tap sends a made-up pointer down the same path. Press ray casts once
 * and stores the components that will get the later events, so a drag keeps going to its widget
 * after the pointer has left it. Ray casts read the item lists the canvases built in their last
 * layout, so those have to be built before pointers can hit anything.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace wl {

namespace {

// The first enabled component implementing H on the hit object or above it.
template <class H>
Component* FindHandler(Graphic* hit) {
    if (!hit) return nullptr;
    // Climbs from the hit graphic to the root, so a touch on a button's label finds the button. A
    // disabled component is passed over and the search goes on above it. The result stays a
    // Component pointer so that it can be stored in the pointer record and compared there.
    for (const Transform* t = &hit->transform(); t; t = t->parent())
        for (const auto& c : t->sceneObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return c.get();
    return nullptr;
}

// Looks at a stored handler again at the moment of sending: one that was disabled since the press,
// or that does not implement H, gives null and the event is skipped.
template <class H>
H* As(const Ref<Component>& ref) {
    Component* c = ref.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

bool Hits(const CanvasItem& item, Vector2 p) {
    // `alive` has to be tested first because `graphic` is a raw pointer from the last layout. The
    // negated comparison also turns away an alpha that is not a number.
    if (!item.alive || !item.graphic->raycastTarget || !item.blocksRaycasts || !(item.alpha > 0)) return false;
    // The list may be older than the graphic's state, so one switched off since the layout is
    // caught here.
    if (!item.graphic->isActiveAndEnabled()) return false;
    if (item.clipped) {
        // The clip rect is in the same space as the point and its edges count as inside; the
        // graphic's own test below needs the point in local space instead.
        const Rect& c = item.clip;
        if (p.x < c.x || p.y < c.y || p.x > c.x + c.width || p.y > c.y + c.height) return false;
    }
    if (!item.invertible) return false;
    const Vector2 local(item.drawingToLocal * Vector3(p, 1.0f));
    return item.graphic->HitTest(local, item.localRect);
}

}  // namespace

void EventSystem::ResetStatics() {
    pointers_.clear();
    enabled = true;
}

void EventSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& out) {
    out.clear();
    const auto canvases = Canvas::SortedRoots();
    // Both lists run back to front, so walking them in reverse gives the front graphic first.
    // Raycast walks the same way and must keep the same order.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        if ((*c)->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
        const auto& items = (*c)->items();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (Hits(*it, p)) out.push_back({it->graphic, *c});
    }
}

Graphic* EventSystem::Raycast(Vector2 p) {
    const auto canvases = Canvas::SortedRoots();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        if ((*c)->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
        const auto& items = (*c)->items();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (Hits(*it, p)) return it->graphic;
    }
    return nullptr;
}

void EventSystem::Tap(Vector2 p) {
    if (!enabled) return;
    // A handler of one tap may call Tap again while the key pointer is still down. That press is
    // canceled first, so it ends without a click.
    if (Pointer(PointerEventData::KEY_ID)) Release(Acquire(PointerEventData::KEY_ID), p, true);
    Press(Acquire(PointerEventData::KEY_ID), p);
    Release(Acquire(PointerEventData::KEY_ID), p, false);
}

bool EventSystem::IsPointerOverInterface(Vector2 p) { return Raycast(p) != nullptr; }

bool EventSystem::IsPointerOverInterface() {
    const int touches = Input::touchCount();
    for (int i = 0; i < touches; ++i)
        if (Raycast(Input::GetTouch(i).position)) return true;
    return touches == 0 && Raycast(Vector2(Input::mousePosition())) != nullptr;
}

const PointerEventData* EventSystem::Pointer(int id) {
    for (const auto& p : pointers_)
        if (p.pointerId == id) return &p;
    return nullptr;
}

// The reference points into `pointers_` and holds until a record is added or dropped. Handlers can
// do either, so look the pointer up again after calling one.
PointerEventData& EventSystem::Acquire(int id) {
    for (auto& p : pointers_)
        if (p.pointerId == id) return p;
    PointerEventData p;
    p.pointerId = id;
    pointers_.push_back(p);
    return pointers_.back();
}

void EventSystem::Drop(int id) {
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [id](const PointerEventData& p) { return p.pointerId == id; }),
                    pointers_.end());
}

void EventSystem::ProcessFrame() {
    // Records stay while this is off. Once it is on again, fingers that have left the screen
    // meanwhile are canceled by the sweep at the end.
    if (!enabled) return;
    const int touches = Input::touchCount();
    std::vector<int> seen;
    for (int i = 0; i < touches; ++i) {
        const Touch t = Input::GetTouch(i);
        seen.push_back(t.fingerId);
        const PointerEventData* existing = Pointer(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began: {
                // A second Began for the same id means its end was missed; the old press is
                // canceled so its widget still gets the release.
                if (existing) Release(Acquire(t.fingerId), t.position, true);
                Press(Acquire(t.fingerId), t.position);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger without a record, such as one that went down while events were off, is
                // ignored until its next Began.
                if (existing) Move(Acquire(t.fingerId), t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (existing) Release(Acquire(t.fingerId), t.position, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    // The first finger drives the mouse too; only a real mouse is a pointer of its own.
    if (touches == 0) {
        const Vector2 mouse(Input::mousePosition());
        const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
        if (down) Press(Acquire(PointerEventData::MOUSE_ID), mouse);
        // Runs in the same frame as the press, so a click whose down and up both fall within one
        // frame is pressed and released here. Testing the held state as well ends a press whose up
        // event was missed.
        if (const PointerEventData* p = Pointer(PointerEventData::MOUSE_ID)) {
            if (up || !Input::GetMouseButton(0))
                Release(Acquire(PointerEventData::MOUSE_ID), mouse, false);
            else if (p->position != mouse)
                Move(Acquire(PointerEventData::MOUSE_ID), mouse);
        }
    }
    // The wheel scrolls the view under the mouse.
    const Vector2 wheel = Input::mouseScrollDelta();
    if (wheel != Vector2(0.0f)) {
        const Vector2 mouse(Input::mousePosition());
        if (auto* h = dynamic_cast<ScrollHandler*>(FindHandler<ScrollHandler>(Raycast(mouse)))) h->OnScroll(wheel, mouse);
    }
    // Fingers that vanished without ending (a focus loss) are canceled.
    std::vector<int> lost;
    for (const auto& p : pointers_)
        if (p.pointerId >= 0 && std::find(seen.begin(), seen.end(), p.pointerId) == seen.end())
            lost.push_back(p.pointerId);
    // Release erases from `pointers_`, so the ids are gathered first and released outside that
    // loop. Passing the last known position means no extra drag step is sent.
    for (int id : lost) Release(Acquire(id), Acquire(id).position, true);
}

void EventSystem::Press(PointerEventData& p, Vector2 position) {
    // The assignment below wipes the whole record, including the id.
    const int id = p.pointerId;
    p = {};
    p.pointerId = id;
    p.position = p.pressPosition = position;
    Graphic* hit = Raycast(position);
    p.pressRaycast = p.currentRaycast = hit;
    Component* down = FindHandler<PointerDownHandler>(hit);
    Component* click = FindHandler<PointerClickHandler>(hit);
    // Down and click handlers can be different components: an inner one may take the down and up
    // while the button around it gets the click. Without a down handler the click handler counts
    // as pressed.
    p.pointerPress = down ? down : click;
    p.clickTarget = click;
    p.pointerDrag = FindHandler<DragHandler>(hit);
    p.eligibleForClick = true;
    if (auto* h = As<PointerDownHandler>(p.pointerPress)) h->OnPointerDown(p);
    if (auto* h = As<DragHandler>(p.pointerDrag)) h->OnInitializePotentialDrag(p);
}

void EventSystem::Move(PointerEventData& p, Vector2 position) {
    p.delta = position - p.position;
    p.position = position;
    if (p.delta == Vector2(0.0f) || !p.pointerDrag) return;
    if (!p.dragging) {
        // Scales the threshold with the screen density: at twice the default dpi it is 20 pixels.
        // The distance is measured from the press, not from the last move, so slow drags add up:
        // at the default dpi, steps of 6 and 6 pixels start the drag on the second.
        const float threshold = DRAG_THRESHOLD * Screen::dpi() / Screen::DEFAULT_DPI;
        if (p.useDragThreshold && glm::length(position - p.pressPosition) < threshold) return;
        p.dragging = true;
        if (auto* h = As<DragHandler>(p.pointerDrag)) h->OnBeginDrag(p);
        // A drag taken by another widget (a scroll view under a button) ends the press.
        if (p.pointerPress.get() != p.pointerDrag.get()) {
            // The pressed widget gets its up event now, and clearing the fields keeps Release from
            // sending another one or a click. A component that takes both press and drag skips
            // this and can still be clicked after a drag.
            if (auto* h = As<PointerUpHandler>(p.pointerPress)) h->OnPointerUp(p);
            p.eligibleForClick = false;
            p.pointerPress = nullptr;
            p.clickTarget = nullptr;
        }
    }
    if (auto* h = As<DragHandler>(p.pointerDrag)) h->OnDrag(p);
}

void EventSystem::Release(PointerEventData& p, Vector2 position, bool canceled) {
    const int id = p.pointerId;
    // The last stretch of movement counts too: it can still start a drag and so cost the press its
    // click.
    if (position != p.position) Move(p, position);
    // Looked up again after each round of callbacks, since a handler may have added or dropped a
    // pointer and so moved the records.
    PointerEventData& q = Acquire(id);
    Graphic* hit = Raycast(position);
    q.currentRaycast = hit;
    if (auto* h = As<PointerUpHandler>(q.pointerPress)) h->OnPointerUp(q);
    PointerEventData& r = Acquire(id);
    // Compares handlers, not graphics: a press on a button's label and a release on its icon still
    // click. A canceled pointer skips this step but still sends up and end drag.
    if (!canceled && r.eligibleForClick && r.clickTarget && FindHandler<PointerClickHandler>(hit) == r.clickTarget.get())
        if (auto* h = As<PointerClickHandler>(r.clickTarget)) h->OnPointerClick(r);
    PointerEventData& s = Acquire(id);
    if (s.dragging)
        if (auto* h = As<DragHandler>(s.pointerDrag)) h->OnEndDrag(s);
    Drop(id);
}

}  // namespace wl
