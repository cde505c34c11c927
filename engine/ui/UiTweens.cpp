/*
 * Builds tweens from a getter, a setter, an end value and a duration, or hands rotations and
 * punches to the general Tweens and then sets their target. The target is the key that ties a
 * tween to its widget: rect motion uses the RectTransform even where the Transform is what
 * changes, while colour, fade, fill and dilation use the component itself. Kill relies on that
 * choice.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wl {

namespace {
// One NaN or infinite component is enough to reject the whole vector.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Tween UiTweens::AnchorPos(RectTransform& rt, Vector2 position, float duration) {
    // The lambdas outlive this call, so they capture a pointer to the rect, which must not be used
    // once the rect is gone; SetTarget names that same rect.
    RectTransform* r = &rt;
    return Tween::To([r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); }, position,
                     duration)
        .SetTarget(r);
}

Tween UiTweens::AnchorPosX(RectTransform& rt, float x, float duration) {
    RectTransform* r = &rt;
    return Tween::To([r] { return r->anchoredPosition().x; }, [r](float v) { r->SetAnchoredPositionX(v); }, x, duration)
        .SetTarget(r);
}

Tween UiTweens::AnchorPosY(RectTransform& rt, float y, float duration) {
    RectTransform* r = &rt;
    return Tween::To([r] { return r->anchoredPosition().y; }, [r](float v) { r->SetAnchoredPositionY(v); }, y, duration)
        .SetTarget(r);
}

Tween UiTweens::SizeDelta(RectTransform& rt, Vector2 size, float duration) {
    RectTransform* r = &rt;
    return Tween::To([r] { return r->sizeDelta(); }, [r](Vector2 v) { r->SetSizeDelta(v); }, size, duration)
        .SetTarget(r);
}

Tween UiTweens::Scale(RectTransform& rt, float scale, float duration) {
    // The one value goes to all three axes, z included: 1.2 becomes (1.2, 1.2, 1.2).
    return Scale(rt, Vector3(scale), duration);
}

Tween UiTweens::Scale(RectTransform& rt, Vector3 scale, float duration) {
    Transform* t = &rt.transform();
    return Tween::To([t] { return t->localScale(); },
                     [t](Vector3 v) {
                         // This writes straight to the Transform, not through a RectTransform
                         // setter, so the finite check is made here; a bad value leaves the last
                         // scale in place.
                         if (Finite(v)) t->SetLocalScale(v);
                     },
                     scale, duration)
        .SetTarget(&rt);
}

Tween UiTweens::ScaleX(RectTransform& rt, float x, float duration) {
    Transform* t = &rt.transform();
    return Tween::To([t] { return t->localScale().x; },
                     [t](float v) {
                         // y and z are read afresh at each write, so a ScaleY running at the same
                         // time keeps its progress.
                         if (std::isfinite(v)) t->SetLocalScale({v, t->localScale().y, t->localScale().z});
                     },
                     x, duration)
        .SetTarget(&rt);
}

Tween UiTweens::ScaleY(RectTransform& rt, float y, float duration) {
    Transform* t = &rt.transform();
    return Tween::To([t] { return t->localScale().y; },
                     [t](float v) {
                         if (std::isfinite(v)) t->SetLocalScale({t->localScale().x, v, t->localScale().z});
                     },
                     y, duration)
        .SetTarget(&rt);
}

Tween UiTweens::Rotate(RectTransform& rt, float degrees, float duration) {
    // The rotation acts on the Transform, but the target is set to the rect, so a kill by rect
    // finds it.
    return Tweens::LocalRotate(rt.transform(), Vector3(0, 0, degrees), duration).SetTarget(&rt);
}

Tween UiTweens::PunchRotation(RectTransform& rt, float degrees, float duration, int vibrato, float elasticity) {
    return Tweens::PunchRotation(rt.transform(), Vector3(0, 0, degrees), duration, vibrato, elasticity).SetTarget(&rt);
}

Tween UiTweens::PunchScale(RectTransform& rt, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Tweens::PunchScale(rt.transform(), punch, duration, vibrato, elasticity).SetTarget(&rt);
}

// The type is written wl::Color because inside this class plain Color names the method.
Tween UiTweens::Color(Graphic& graphic, const wl::Color& color, float duration) {
    Graphic* g = &graphic;
    return Tween::To([g] { return g->color(); }, [g](const wl::Color& c) { g->SetColor(c); }, color, duration)
        .SetTarget(g);
}

Tween UiTweens::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tween::To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration).SetTarget(g);
}

Tween UiTweens::FillAmount(Image& image, float amount, float duration) {
    Image* i = &image;
    return Tween::To([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, amount, duration)
        .SetTarget(i);
}

Tween UiTweens::Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tween::To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration).SetTarget(g);
}

Tween UiTweens::FaceDilation(Text& text, float dilation, float duration) {
    Text* t = &text;
    return Tween::To([t] { return t->faceDilation(); }, [t](float v) { t->SetFaceDilation(v); }, dilation, duration)
        .SetTarget(t);
}

// Covers tweens keyed to the rect and those keyed directly to its Transform, and returns the sum
// of both results. Colour, fade, fill and dilation tweens have other targets, so they are not
// asked to stop here.
int UiTweens::Kill(RectTransform& rt, bool complete) {
    return Tweens::Kill(&rt, complete) + Tweens::Kill(&rt.transform(), complete);
}

}  // namespace wl
