#pragma once
// A value between a minimum and a maximum that the player drags (the volume
// sliders). The fill rect and the handle follow the value; a press or drag
// on the slider's track moves the value under the pointer.
#include "engine/base/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace wl {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
public:
    Event<float> onValueChanged;

    SliderDirection direction = SliderDirection::LeftToRight;
    bool wholeNumbers = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Non-finite bounds are ignored; the value is clamped into the new range.
    void SetRange(float min, float max);
    float value() const { return value_; }
    // Clamped into the range (and rounded with whole numbers); non-finite values are ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    RectTransform* fillRect() const { return fill_.get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handle_.get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(Vector2 screenPosition);
    RectTransform& track();
    int axis() const;
    bool reversed() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace wl
