/*
 * Lets the arrow keys, Return and Space work the interface without a pointer. ProcessFrame turns
 * keys into Move and Press: Move picks among the controls that Candidates finds reachable right
 * now, and Press taps the middle of the focused one through EventSystem, so it gets the same
 * events as from a finger. Positions come from the canvases' item lists, which must be laid out
 * first. `focused_` remembers the control and `visible_` says whether the focus is showing; hiding
 * it leaves `focused_` set.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/mat3x3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace wl {

namespace {

// How much a sideways offset counts against a candidate, against the distance
// along the direction: controls in line with the focus win over nearer ones
// off to the side.
constexpr float SIDEWAYS_WEIGHT = 2.0f;
// A slider moves this share of its range per key press.
constexpr float SLIDER_STEP = 0.1f;

Vector2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// An object counts as within itself.
bool Within(const SceneObject& inner, const SceneObject& outer) {
    for (const Transform* t = &inner.transform(); t; t = t->parent())
        if (&t->sceneObject() == &outer) return true;
    return false;
}

// The bounding box in screen pixels of a laid-out graphic.
bool ScreenRect(const CanvasItem& item, Rect& out) {
    // The inverse below exists only for an invertible matrix.
    if (!item.invertible) return false;
    const glm::mat3 toScreen = glm::inverse(item.drawingToLocal);
    const Rect& l = item.localRect;
    Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // All four corners are needed because the graphic may be rotated: a 100 by 100 square turned
    // by 45 degrees has a box about 141 wide, which two opposite corners alone would not give.
    for (const Vector2 c : {l.min(), l.max(), Vector2(l.x, l.y + l.height), Vector2(l.x + l.width, l.y)}) {
        const Vector2 s(toScreen * Vector3(c, 1.0f));
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return out.width > 0 && out.height > 0;
}

// Finds the laid-out item that stands for a control: its target graphic, or without one a graphic
// on its own object. The pointer leads into the canvas's item list, so don't keep it past the next
// layout.
const CanvasItem* ItemOf(Selectable& selectable) {
    Graphic* target = selectable.targetGraphic();
    for (Canvas* canvas : Canvas::SortedRoots()) {
        if (canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
        for (const CanvasItem& item : canvas->items()) {
            if (!item.alive || !(item.alpha > 0)) continue;
            if (target ? item.graphic == target : &item.graphic->sceneObject() == &selectable.sceneObject())
                return &item;
        }
    }
    return nullptr;
}

bool Inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height; }

// A control scrolled out of its list's view is reachable where the list is:
// the list scrolls it into view once it has the focus.
bool ReachableByScrolling(Selectable& selectable, const Rect& view) {
    const ScrollRect* list = ScrollRect::Holding(selectable.sceneObject());
    if (!list || !(view.width > 0) || !(view.height > 0)) return false;
    // Tests the middle of the list's view instead of the control, which is out of sight. Something
    // else in front of that point, such as a dialog, makes the control unreachable.
    const Graphic* hit = EventSystem::Raycast(Centre(view));
    return hit && Within(hit->sceneObject(), list->sceneObject());
}

}  // namespace

void FocusNavigator::ResetStatics() {
    enabled = true;
    focused_ = nullptr;
    visible_ = false;
}

// Decides whether the focus may rest on a control. `rect` can be filled in even when the answer is
// false, so use it only after true.
bool FocusNavigator::Reachable(Selectable& selectable, Rect& rect) {
    if (!selectable.IsInteractable()) return false;
    const CanvasItem* item = ItemOf(selectable);
    if (!item || !ScreenRect(*item, rect)) return false;
    const Vector2 c = Centre(rect);
    // Comes before the screen test because a control scrolled out of its list may well lie beyond
    // the screen's edge.
    if (item->clipped && !Inside(item->clip, c)) return ReachableByScrolling(selectable, item->clip);
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::width()) || c.y > static_cast<float>(Screen::height()))
        return false;
    Graphic* hit = EventSystem::Raycast(c);
    // The front graphic at the control's centre must belong to the control or something under it;
    // a panel covering it takes it out of reach.
    return hit && Within(hit->sceneObject(), selectable.sceneObject());
}

void FocusNavigator::Candidates(std::vector<Candidate>& out) {
    out.clear();
    for (Canvas* canvas : Canvas::SortedRoots()) {
        if (canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
        for (const CanvasItem& item : canvas->items()) {
            if (!item.alive) continue;
            auto* s = item.graphic->sceneObject().GetComponent<Selectable>();
            // An object with several graphics appears several times in the lists but must be
            // offered once.
            if (!s || std::any_of(out.begin(), out.end(), [&](const Candidate& c) { return c.selectable == s; }))
                continue;
            Rect r;
            if (Reachable(*s, r)) out.push_back({s, r});
        }
    }
}

Selectable* FocusNavigator::focused() {
    Selectable* s = focused_.get();
    Rect r;
    // A covered or disabled control gives null without being forgotten, so the focus shows again
    // once the control is reachable, unless it was moved or hidden meanwhile.
    return visible_ && s && Reachable(*s, r) ? s : nullptr;
}

bool FocusNavigator::FocusedRect(Rect& out) {
    Selectable* s = focused();
    return s && Reachable(*s, out);
}

void FocusNavigator::Focus(Selectable* selectable) {
    focused_ = selectable;
    visible_ = selectable != nullptr;
}

void FocusNavigator::Move(Vector2 direction) {
    std::vector<Candidate> all;
    Candidates(all);
    if (all.empty()) {
        visible_ = false;
        return;
    }
    Selectable* current = focused_.get();
    Rect from;
    const bool haveFocus = visible_ && current && Reachable(*current, from);
    // A focus hidden by a pointer is not picked up where it was: the control nearest the middle of
    // the screen gets it, whatever the direction.
    if (!haveFocus) {
        // The first press only shows where the focus is.
        const Vector2 middle(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
        auto nearest = std::min_element(all.begin(), all.end(), [&](const Candidate& a, const Candidate& b) {
            return glm::length(Centre(a.rect) - middle) < glm::length(Centre(b.rect) - middle);
        });
        Focus(nearest->selectable);
        return;
    }
    // Left and right change the slider instead of leaving it, so up and down are the way out. With
    // a range of 0 to 50, one press asks for a change of 5.
    if (auto* slider = dynamic_cast<Slider*>(current); slider && direction.y == 0) {
        const float step = (slider->maxValue() - slider->minValue()) * SLIDER_STEP * direction.x;
        slider->SetValue(slider->value() + step);
        return;
    }
    const Vector2 origin = Centre(from);
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        if (c.selectable == current) continue;
        const Vector2 v = Centre(c.rect) - origin;
        const float along = glm::dot(v, direction);
        // Drops controls behind the focus or level with it; half a pixel absorbs rounding.
        if (along <= 0.5f) continue;
        // The cross product with a unit direction gives the distance off the line. Going right, a
        // control at (200, 0) from the focus scores 200 and a nearer one at (100, 80) scores 100 +
        // 2 * 80 = 260, so the first wins. On a tie the earlier candidate stays, and with no
        // candidate ahead the focus doesn't move.
        const float sideways = std::abs(v.x * direction.y - v.y * direction.x);
        const float score = along + SIDEWAYS_WEIGHT * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    if (best) Focus(best->selectable);
}

void FocusNavigator::Press() {
    Selectable* s = focused();
    Rect r;
    if (!s || !Reachable(*s, r)) return;
    // A slider has nothing to press: a tap would jump it to its middle.
    if (dynamic_cast<Slider*>(s)) return;
    EventSystem::Tap(Centre(r));
}

void FocusNavigator::ProcessFrame() {
    // A pointer in use puts the focus away; it comes back with the next key.
    if (Input::touchCount() > 0 || Input::GetMouseButtonDown(0)) visible_ = false;
    // Comes after the pointer check, so a touch hides the focus even while navigation is off.
    if (!enabled) return;
    // The keys are tested one by one, so two arrows pressed in the same frame make two moves, each
    // starting from the result of the one before.
    if (Input::GetKeyDown(KeyCode::LeftArrow)) Move({-1, 0});
    if (Input::GetKeyDown(KeyCode::RightArrow)) Move({1, 0});
    if (Input::GetKeyDown(KeyCode::UpArrow)) Move({0, 1});
    if (Input::GetKeyDown(KeyCode::DownArrow)) Move({0, -1});
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) {
        // Without a usable focus the key presses nothing: the zero direction just makes Move show
        // the focus, and a second press then acts on it.
        if (visible_ && focused())
            Press();
        else
            Move({0, 0});
    }
}

}  // namespace wl
