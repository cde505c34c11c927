/*
 * Looks up two images, the object's own and its first child's, and runs endless tweens on them and
 * on the object's rotation. Animate can be called again to restart the show, and Hide fades out
 * the child image.
 */
#include "game/ui/LoadingSymbol.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace wl {

void LoadingSymbol::Find() {
    mask = GetComponent<Image>();
    const auto& children = transform().children();
    circle = children.empty() ? nullptr : children.front()->sceneObject().GetComponent<Image>();
}

void LoadingSymbol::OnStart() {
    Find();
    Animate();
}

void LoadingSymbol::Animate() {
    if (!mask || !circle) Find();
    if (!mask || !circle) return;
    // Endless tweens never finish by themselves, so a second call without these kills would stack
    // new loops on the old ones.
    Tweens::Kill(circle.get());
    Tweens::Kill(mask.get());
    UiTweens::Kill(RectTransform::Of(sceneObject()));
    circle->SetAlpha(0);
    // With delayTime 1 the fade waits 0.5 s and lasts 0.5 s, ending at 1 s, just as the fill below
    // starts.
    UiTweens::Fade(*circle, 1, delayTime * 0.5f).Delay(delayTime * 0.5f);
    mask->SetFillAmount(0);
    UiTweens::FillAmount(*mask, 1, loopTime).Delay(delayTime).Loops(Tween::ENDLESS, LoopType::Yoyo);
    Image* c = circle.get();
    Tweens::Float([c](float v) { c->SetPixelsPerUnitMultiplier(v); }, 0.24f, 2.3f, loopTime + 0.2f)
        .SetTarget(c)
        .Loops(Tween::ENDLESS, LoopType::Yoyo);
    UiTweens::Rotate(RectTransform::Of(sceneObject()), 180, loopTime)
        .Relative()
        .Ease(Ease::Linear)
        .Loops(Tween::ENDLESS, LoopType::Incremental);
}

void LoadingSymbol::Hide() {
    if (!circle) Find();
    if (circle) UiTweens::Fade(*circle, 0, delayTime * 0.5f);
}

}  // namespace wl
