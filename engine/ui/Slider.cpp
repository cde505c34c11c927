/*
 * Keeps a value between two bounds and moves the anchors of a fill and a handle to match. Pointer
 * input becomes a fraction of the track and goes through SetNormalizedValue and SetValue to Set,
 * where clamping, rounding, the visuals and the event are handled. UpdateVisuals goes the other
 * way, from the value back to a fraction.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace wl {

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    min_ = min;
    max_ = max;
    // Passing the current value through Set fits it to the new bounds. Listeners hear of it only
    // if it moved: 0.8 under a new range of 0 to 0.5 raises 0.5.
    Set(value_, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero below.
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    // The bounds may be given in descending order, but std::clamp needs the lower one first. The
    // normalized value still works then: with min 10 and max 0, a value of 2.5 gives 0.75.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // The value and visuals are up to date before the event, so a listener that reads the slider
    // sees the new state.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(value_);
}

void Slider::SetFillRect(RectTransform* rect) {
    fill_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handle_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (RectTransform* fill = fill_.get()) {
        // The rects span the whole track across the axis. Along it, t = 0.3 gives the fill anchors
        // 0 to 0.3, or 0.7 to 1 when reversed, and the handle's two anchors meet at 0.3 or 0.7.
        Vector2 mn(0.0f), mx(1.0f);
        if (reversed())
            mn[a] = 1.0f - t;
        else
            mx[a] = t;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handle_.get()) {
        Vector2 mn(0.0f), mx(1.0f);
        mn[a] = mx[a] = reversed() ? 1.0f - t : t;
        handle->SetAnchors(mn, mx);
    }
}

RectTransform& Slider::track() {
    // The area the handle or the fill slides in; the slider itself without either.
    if (RectTransform* h = handle_.get())
        if (RectTransform* p = h->parentRect()) return *p;
    if (RectTransform* f = fill_.get())
        if (RectTransform* p = f->parentRect()) return *p;
    return rectTransform();
}

void Slider::FollowPointer(Vector2 screen) {
    RectTransform& area = track();
    Vector2 local;
    if (!area.DrawingToLocal(screen, local)) return;
    const Rect& r = area.rect();
    const int a = axis();
    const float length = r.size()[a];
    // Written as a negation so that a NaN length is refused along with zero and negative ones.
    if (!(length > 0)) return;
    float t = std::clamp((local[a] - r.min()[a]) / length, 0.0f, 1.0f);
    // A pointer a quarter along a reversed track gives 0.75; UpdateVisuals flips it back to 0.25,
    // which puts the handle under the pointer.
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) FollowPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data.position);
}

}  // namespace wl
