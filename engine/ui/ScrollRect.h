#pragma once
// A scroll view: the player drags the content inside the viewport. Elastic
// movement lets the content go past its ends with growing resistance and
// springs it back (elasticity is the spring's time in seconds); clamped
// movement stops at the ends; inertia lets it glide on after a flick. The
// mouse wheel over the view scrolls it too, and a control inside the content
// that takes the keyboard's or the pad's focus is scrolled into view. A
// view without a graphic of its own is given a clear one, so drags and the
// wheel land on it anywhere, between rows and over text. The content must
// be a direct child of the viewport.
#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/render/Rect.h"
#include "engine/ui/PointerHandlers.h"

namespace wl {

class RectTransform;
class Selectable;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public DragHandler, public ScrollHandler {
public:
    Event<Vector2> onValueChanged;  // the normalized position

    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed left after one second of gliding.
    float decelerationRate = 0.135f;
    // Canvas units the content moves per notch of the wheel.
    float scrollSensitivity = 80.0f;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The object's own rect unless set.
    RectTransform& viewport();
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    const Vector2& velocity() const { return velocity_; }
    void SetVelocity(Vector2 v);
    void StopMovement() { velocity_ = Vector2(0.0f); }
    bool dragging() const { return dragging_; }

    // 0 at the left/bottom end, 1 at the right/top end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 position);

    // How far the content is past its ends (0 when inside).
    Vector2 Overshoot();

    // Moves the content the least that brings `target` (inside the content)
    // wholly into the view, or as much of it as fits.
    void ScrollIntoView(RectTransform& target);
    // The scroll view whose content holds the object, or null.
    static ScrollRect* Holding(const SceneObject& object);

    void OnCreate() override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    // `delta` in wheel notches: y up is away from the player, x to the right.
    void OnScroll(Vector2 delta, Vector2 position) override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    Bounds ContentBounds();
    Bounds ViewBounds();
    // How much the content moved by `delta` must move back to sit inside the view.
    Vector2 CalculateOffset(Vector2 delta);
    void SetContentPosition(Vector2 position);
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vector2 velocity_{0.0f};
    bool dragging_ = false;
    Vector2 pointerStartLocal_{0.0f};
    Vector2 contentStartPosition_{0.0f};
    Vector2 previousPosition_{0.0f};
    Vector2 lastNormalized_{-1.0f};
    Ref<Selectable> lastFocused_;
};

}  // namespace wl
