/*
 * Moves a content rect inside a viewport in answer to drags, the wheel, focus changes and its own
 * spring and glide. Input handlers write the content's anchored position straight away; the late
 * update then applies velocity, springs back and reports a changed position. They share one
 * measurement, taken in the viewport's local space: the correction that would bring the content's
 * bounds back over the view. While a drag is on, spring and glide are held off and the speed for
 * the release is gathered.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace wl {

namespace {
constexpr float STILL_SPEED = 1.0f;  // canvas units per second below which movement stops
constexpr float EDGE_TOLERANCE = 0.001f;
// Closer than this to its end, a springing content lands on it.
constexpr float SNAP_DISTANCE = 0.01f;
}  // namespace

RectTransform& ScrollRect::viewport() {
    if (RectTransform* v = viewport_.get()) return *v;
    return RectTransform::Of(sceneObject());
}

void ScrollRect::OnCreate() {
    if (!GetComponent<Graphic>()) sceneObject().AddComponent<Image>().SetColor({1, 1, 1, 0});
}

void ScrollRect::SetVelocity(Vector2 v) {
    if (std::isfinite(v.x) && std::isfinite(v.y)) velocity_ = v;
}

ScrollRect::Bounds ScrollRect::ViewBounds() {
    const Rect& r = viewport().rect();
    return {r.min(), r.max()};
}

// Edges are in the viewport's local space, like ViewBounds, which holds because the content is its
// direct child. Without content the view's own bounds come back, so ranges and offsets are zero.
ScrollRect::Bounds ScrollRect::ContentBounds() {
    RectTransform* c = content_.get();
    if (!c) return ViewBounds();
    const Rect& r = c->rect();
    const Vector2 at = c->localPositionInParent();
    const Vector2 scale(c->transform().localScale());
    Bounds b{at + r.min() * scale, at + r.max() * scale};
    // Content smaller than the view stays put where its pivot says.
    const Bounds view = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        // Pads the bounds to exactly the view's size, split by the pivot: content 60 wide in a
        // view 100 wide, with pivot 0.25, gains 10 on the left and 30 on the right. That axis then
        // has no scroll range.
        const float excess = (view.max[a] - view.min[a]) - (b.max[a] - b.min[a]);
        if (excess > 0) {
            const float pivot = c->pivot()[a];
            b.min[a] -= excess * pivot;
            b.max[a] += excess * (1 - pivot);
        }
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset(0.0f);
    if (movementType == ScrollMovement::Unrestricted || !content_) return offset;
    const Bounds view = ViewBounds();
    Bounds content = ContentBounds();
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        content.min[a] += delta[a];
        content.max[a] += delta[a];
        const float maxOffset = view.max[a] - content.max[a];
        const float minOffset = view.min[a] - content.min[a];
        // With a view of 0..100 and content of 0..300, a delta of 20 gives edges 20..320 and an
        // offset of -20; a delta of -250 gives -250..50 and an offset of 50. The tolerance keeps
        // rounding from starting the spring.
        if (minOffset < -EDGE_TOLERANCE)
            offset[a] = minOffset;
        else if (maxOffset > EDGE_TOLERANCE)
            offset[a] = maxOffset;
    }
    return offset;
}

Vector2 ScrollRect::Overshoot() { return -CalculateOffset(Vector2(0.0f)); }

// Turns a pull past the end into a smaller stretch that levels off towards viewSize. A pull of 100
// in a view of 200 gives 100 * 0.55 / 200 + 1 = 1.275, and (1 - 1 / 1.275) * 200 is about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (!(viewSize > 0)) return 0.0f;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content_.get();
    if (!c || !std::isfinite(position.x) || !std::isfinite(position.y)) return;
    Vector2 p = c->anchoredPosition();
    if (horizontal) p.x = position.x;
    if (vertical) p.y = position.y;
    c->SetAnchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = Vector2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!content_ || !isActiveAndEnabled()) return;
    // From where the finger went down, so the content stays under it.
    if (!viewport().DrawingToLocal(data.pressPosition, pointerStartLocal_)) return;
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !content_) return;
    Vector2 local;
    if (!viewport().DrawingToLocal(data.position, local)) return;
    // Worked out from the start of the drag, not from the last event, so resistance is not applied
    // again to an already damped position.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    // Puts the content on its end first; elastic movement then lets it back out by the damped
    // amount, against the offset's direction.
    position += offset;
    if (movementType == ScrollMovement::Elastic) {
        const Rect& view = viewport().rect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(Vector2 delta, Vector2) {
    if (!content_ || !isActiveAndEnabled() || !std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    // The wheel turned away from the player shows what is above: the content
    // moves down. Sideways, the view moves the way the wheel tilts.
    Vector2 move = -delta;
    // A vertical wheel scrolls a horizontal-only view: towards the player is onwards (right).
    if (vertical && !horizontal)
        move = {0, delta.y != 0 ? -delta.y : delta.x};
    else if (horizontal && !vertical)
        move = {delta.x != 0 ? -delta.x : delta.y, 0};
    // At the default sensitivity of 80, one notch away from the player in a vertical view lowers
    // the content by 80 units.
    Vector2 position = content_->anchoredPosition() + move * scrollSensitivity;
    // A notch never carries the content past its ends: there is no finger to let go.
    if (movementType != ScrollMovement::Unrestricted) position += CalculateOffset(position - content_->anchoredPosition());
    StopMovement();
    SetContentPosition(position);
}

// Searches outwards from the object's parent, so the innermost view wins when views are nested. An
// enclosing view whose content is neither the object nor one of its ancestors is passed over, and
// the search goes on.
ScrollRect* ScrollRect::Holding(const SceneObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (auto* scroll = t->sceneObject().GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) {
            const RectTransform* c = scroll->content();
            for (const Transform* u = &object.transform(); c && u; u = u->parent())
                if (u == &c->transform()) return scroll;
        }
    return nullptr;
}

void ScrollRect::ScrollIntoView(RectTransform& target) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Bounds view = ViewBounds();
    Vector2 lo(Mathf::INF), hi(-Mathf::INF);
    for (const Vector2 corner : target.GetCorners()) {
        Vector2 local;
        if (!viewport().DrawingToLocal(corner, local)) return;
        lo = glm::min(lo, local);
        hi = glm::max(hi, local);
    }
    Vector2 move(0.0f);
    const bool axes[2] = {horizontal, vertical};
    // A target at 120..150 in a view of 0..100 moves by -50, just enough to line up the far edges.
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        // Too big to fit: its top (or left) end comes first.
        if (hi[a] - lo[a] > view.max[a] - view.min[a])
            move[a] = a == 1 ? view.max[a] - hi[a] : view.min[a] - lo[a];
        else if (lo[a] < view.min[a])
            move[a] = view.min[a] - lo[a];
        else if (hi[a] > view.max[a])
            move[a] = view.max[a] - hi[a];
    }
    // Returns before StopMovement, so a glide goes on when the target is already in view.
    if (move == Vector2(0.0f)) return;
    Vector2 position = c->anchoredPosition() + move;
    if (movementType != ScrollMovement::Unrestricted) position += CalculateOffset(position - c->anchoredPosition());
    StopMovement();
    SetContentPosition(position);
}

void ScrollRect::OnLateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    // Only when the focus moves, so a drag or the wheel can still leave a focused row behind.
    Selectable* focus = FocusNavigator::focused();
    if (focus != lastFocused_.get()) {
        // Recorded before the checks below, so a focus change during a drag is used up and does
        // not pull the view after the release.
        lastFocused_ = focus;
        if (focus && !dragging_ && Holding(focus->sceneObject()) == this)
            ScrollIntoView(RectTransform::Of(focus->sceneObject()));
    }
    const float dt = Time::unscaledDeltaTime;
    // Leaves before the division by dt further down.
    if (!(dt > 0)) return;
    const Vector2 offset = CalculateOffset(Vector2(0.0f));
    if (!dragging_ && (offset != Vector2(0.0f) || velocity_ != Vector2(0.0f))) {
        Vector2 position = c->anchoredPosition();
        const bool axes[2] = {horizontal, vertical};
        for (int a = 0; a < 2; ++a) {
            if (!axes[a]) {
                velocity_[a] = 0;
                continue;
            }
            if (movementType == ScrollMovement::Elastic && offset[a] != 0) {
                if (std::abs(offset[a]) < SNAP_DISTANCE) {
                    position[a] += offset[a];
                    velocity_[a] = 0;
                    continue;
                }
                // The spring keeps its speed between frames: stopping it each frame would crawl.
                float speed = velocity_[a];
                // Inertia makes the spring three times slower: the default elasticity of 0.1 gives
                // 0.3 seconds.
                const float smoothTime = std::max(elasticity, 0.0001f) * (inertia ? 3.0f : 1.0f);
                position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, smoothTime, Mathf::INF, dt);
                velocity_[a] = speed;
            } else if (inertia) {
                // Raising to dt makes the decay independent of frame rate: at the default 0.135, a
                // speed of 600 drops to 81 after one second.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < STILL_SPEED) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == ScrollMovement::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        // Blends in the measured speed so that one jerky frame does not decide the flick. At 1/60
        // s a new sample weighs about 0.17; from 0.1 s on it replaces the old speed. Holding the
        // finger still lets the speed sink before release.
        const Vector2 moved = (c->anchoredPosition() - previousPosition_) / dt;
        velocity_ = glm::mix(velocity_, moved, std::min(dt * 10.0f, 1.0f));
    }
    previousPosition_ = c->anchoredPosition();
    const Vector2 normalized = normalizedPosition();
    // The stored value starts at -1, outside the clamped range, so the first pass raises the event
    // even if nothing moved.
    if (normalized != lastNormalized_) {
        lastNormalized_ = normalized;
        onValueChanged.Raise(normalized);
    }
}

// OnDrag then does nothing until a new OnBeginDrag, so an interrupted drag does not resume.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0.0f);
}

Vector2 ScrollRect::normalizedPosition() {
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    Vector2 out(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float range = (content.max[a] - content.min[a]) - (view.max[a] - view.min[a]);
        // A view of 0..100 and content of -50..250 give a range of 200 and 50 / 200 = 0.25. An
        // axis where the content fits reports 0; overshoot is held at 0 or 1.
        if (range > EDGE_TOLERANCE) out[a] = std::clamp((view.min[a] - content.min[a]) / range, 0.0f, 1.0f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 target) {
    RectTransform* c = content_.get();
    if (!c || !std::isfinite(target.x) || !std::isfinite(target.y)) return;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        const float range = (content.max[a] - content.min[a]) - (view.max[a] - view.min[a]);
        if (range <= 0) continue;
        // Inverse of normalizedPosition: 0.25 of a range of 200 puts the content's lower edge 50
        // below the view's. The event is left to the late update.
        const float wanted = view.min[a] - std::clamp(target[a], 0.0f, 1.0f) * range;
        position[a] += wanted - content.min[a];
    }
    SetContentPosition(position);
    velocity_ = Vector2(0.0f);
}

}  // namespace wl
