#pragma once
// Base of everything drawn on a canvas (images and texts): a colour, whether
// it catches touches, and the fades the widgets play on it. What it finally
// shows is its colour times the widget tint and fade, times the group alpha.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Rect.h"
#include "engine/tween/Tween.h"

namespace wl {

class Canvas;
class RectTransform;
class UiDrawList;

class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    // Non-finite channels are ignored.
    void SetColor(const Color& c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }

    // Whether the event system's ray casts can hit this graphic.
    bool raycastTarget = true;

    RectTransform& rectTransform();
    Canvas* canvas();

    // The widget-driven tint (button states) and fade (toggle marks), kept apart
    // from the colour so the game's own colour tweens and the widgets don't fight.
    void CrossFadeColor(const Color& tint, float duration);
    void CrossFadeAlpha(float alpha, float duration);
    const Color& tint() const { return tint_; }
    float fadeAlpha() const { return fadeAlpha_; }

    // The colour drawn with the group alpha applied.
    Color DrawColor(float groupAlpha) const;

    // Adds this graphic's quads in its rect's local space.
    virtual void Populate(UiDrawList& out, const Color& color) = 0;
    // Whether a point in the rect's local space hits the graphic (anywhere in `rect` by default).
    virtual bool HitTest(Vector2 local, const Rect& rect);

    void OnDisable() override;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    float fadeAlpha_ = 1.0f;
    Tween tintTween_;
    Tween fadeTween_;
    Ref<RectTransform> rect_;
};

}  // namespace wl
