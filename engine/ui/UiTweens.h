#pragma once
// Tween shortcuts for the widget properties the menus animate. Every tween
// targets the widget it moves (the RectTransform for positions, sizes,
// scales and rotations), so Kill(rect) stops all of an element's motion;
// they stop by themselves once the widget is destroyed. Non-finite values a
// tween might produce are ignored by the setters, so the layout stays finite.
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace wl {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;

class UiTweens {
public:
    static Tween AnchorPos(RectTransform& rt, Vector2 position, float duration);
    static Tween AnchorPosX(RectTransform& rt, float x, float duration);
    static Tween AnchorPosY(RectTransform& rt, float y, float duration);
    static Tween SizeDelta(RectTransform& rt, Vector2 size, float duration);
    static Tween Scale(RectTransform& rt, float scale, float duration);
    static Tween Scale(RectTransform& rt, Vector3 scale, float duration);
    static Tween ScaleX(RectTransform& rt, float x, float duration);
    static Tween ScaleY(RectTransform& rt, float y, float duration);
    // About the screen axis, in degrees.
    static Tween Rotate(RectTransform& rt, float degrees, float duration);
    static Tween PunchRotation(RectTransform& rt, float degrees, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchScale(RectTransform& rt, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

    static Tween Color(Graphic& graphic, const wl::Color& color, float duration);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween FillAmount(Image& image, float amount, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween FaceDilation(Text& text, float dilation, float duration);

    // Stops the element's tweens, the ones on its Transform included.
    static int Kill(RectTransform& rt, bool complete = false);
};

}  // namespace wl
