/*
 * Holds the colour state shared by drawn elements and combines it at draw time. Tint and fade each
 * have their own tween, so either can be restarted without disturbing the other.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace wl {

// One non-finite channel rejects the whole colour, and the previous one stays.
void Graphic::SetColor(const Color& c) {
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) return;
    color_ = c;
}

RectTransform& Graphic::rectTransform() {
    if (!rect_) rect_ = &RectTransform::Of(sceneObject());
    return *rect_;
}

Canvas* Graphic::canvas() { return rectTransform().canvas(); }

void Graphic::CrossFadeColor(const Color& tint, float duration) {
    tintTween_.Kill();
    // Written this way round so that a NaN duration also sets the tint at once.
    if (!(duration > 0)) {
        tint_ = tint;
        return;
    }
    tintTween_ = Tween::To([this] { return tint_; }, [this](const Color& c) { tint_ = c; }, tint, duration)
                     .Ease(Ease::Linear)
                     .Unscaled()
                     .SetTarget(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration) {
    fadeTween_.Kill();
    if (!std::isfinite(alpha)) return;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (!(duration > 0)) {
        fadeAlpha_ = alpha;
        return;
    }
    fadeTween_ = Tween::To([this] { return fadeAlpha_; }, [this](float a) { fadeAlpha_ = a; }, alpha, duration)
                     .Ease(Ease::Linear)
                     .Unscaled()
                     .SetTarget(this);
}

Color Graphic::DrawColor(float groupAlpha) const {
    // The factors multiply: colour alpha 1, tint alpha 1, fade 0.5 and group 0.5 draw at 0.25.
    Color c = color_ * tint_;
    c.a *= fadeAlpha_ * groupAlpha;
    return c;
}

bool Graphic::HitTest(Vector2 local, const Rect& r) {
    // The edges count as inside, so two touching rects both contain their shared edge.
    return local.x >= r.x && local.y >= r.y && local.x <= r.x + r.width && local.y <= r.y + r.height;
}

void Graphic::OnDisable() {
    // A fade cut short lands on its end, so a re-enabled widget shows its state.
    tintTween_.Kill(true);
    fadeTween_.Kill(true);
}

}  // namespace wl
