/*
 * Shows the distance of the run as whole metres and animates the counter in and out. OnUpdate
 * reads the speed and distance from GameManager, while FadeIn and FadeOut drive three things
 * together: the alpha of the canvas group, the height of the parent holder and the width of the
 * secondary elements. Both call Stop first, so that tweens of one direction do not fight those of
 * the other. The static isShown records which direction was asked for last.
 */
#include "game/hazards/MeterCounter.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/run/GameManager.h"

namespace wl {
namespace {
// Walks the tree depth first, parents before their children, and leaves out the root itself. A
// skipped basic text is only kept off the list; its children are still visited.
void CollectBelow(Transform& t, bool skipBasicText, std::vector<RectTransform*>& out) {
    for (Transform* c : t.children()) {
        SceneObject& o = c->sceneObject();
        auto* rt = o.GetComponent<RectTransform>();
        const auto* text = o.GetComponent<Text>();
        if (rt && !(skipBasicText && text && text->isBasic())) out.push_back(rt);
        CollectBelow(*c, skipBasicText, out);
    }
}
}  // namespace

void MeterCounter::ResetStatics() {
    Instance = nullptr;
    isShown = false;
}

void MeterCounter::OnCreate() {
    if (Instance && Instance != this) Destroy(sceneObject());
    Instance = this;
    tmp = GetComponent<Text>();
    group = GetComponentInParent<CanvasGroup>(true);
    isShown = false;
    if (RectTransform* holder = Holder()) holder->SetAnchoredPositionY(HIDDEN_Y);
    for (RectTransform* rt : SecondaryElements(true)) {
        const Vector3 s = rt->transform().localScale();
        // Only the width is collapsed; height and depth keep the scale set in the scene.
        rt->transform().SetLocalScale({0, s.y, s.z});
    }
}

void MeterCounter::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The parent is moved rather than the counter itself. Without a parent, or a RectTransform on it,
// this is null, and the callers then skip the slide.
RectTransform* MeterCounter::Holder() const {
    Transform* parent = transform().parent();
    return parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
}

std::vector<RectTransform*> MeterCounter::SecondaryElements(bool skipBasicText) const {
    std::vector<RectTransform*> out;
    if (secondaryGroup) CollectBelow(secondaryGroup->transform(), skipBasicText, out);
    return out;
}

void MeterCounter::Stop() {
    if (group) Tweens::Kill(group.get());
    if (RectTransform* holder = Holder()) UiTweens::Kill(*holder);
    // Basic texts are included because FadeOut animates them too.
    for (RectTransform* rt : SecondaryElements(false)) UiTweens::Kill(*rt);
}

void MeterCounter::OnUpdate() {
    if (!tmp) return;
    const Color target = speedColor.Evaluate(GameManager::GetNormalizedSpeed());
    // The colour closes a share of the gap each frame, about a fifteenth at 60 frames a second. It
    // runs before the early return below, so the colour goes on changing while the metre count
    // stands still.
    tmp->SetColor(Color::Lerp(tmp->color(), target, Time::deltaTime * 4));
    // Rounded down, so 12.9 metres still reads "12m".
    const auto whole = static_cast<std::int64_t>(std::floor(GameManager::meters));
    if (whole == shownMeters_) return;  // the same text, without building it again
    shownMeters_ = whole;
    tmp->SetText(std::to_string(whole) + "m");
}

void MeterCounter::FadeIn() {
    // A repeated call must not restart an entrance that is running or already done.
    if (isShown) return;
    isShown = true;
    // The entrance starts from its hidden pose at once, wherever a fade-out
    // left it, and a fade-out still waiting to start must not follow it.
    Stop();
    if (group) {
        group->SetAlpha(0);
        UiTweens::Fade(*group, 1, 0.85f);
    }
    if (RectTransform* holder = Holder()) {
        holder->SetAnchoredPositionY(HIDDEN_Y);
        UiTweens::AnchorPosY(*holder, SHOWN_Y, 0.85f).Ease(Ease::OutBounce);
    }
    if (Screen::width() < Screen::height())
        for (RectTransform* rt : SecondaryElements(true)) {
            rt->transform().SetLocalScale({0, 1, 1});
            // The delay equals the length of the holder's slide, so the elements open out once it
            // has landed.
            UiTweens::ScaleX(*rt, 1, 0.3f).Delay(0.85f);
        }
}

void MeterCounter::FadeOut() {
    isShown = false;
    Stop();
    for (RectTransform* rt : SecondaryElements(false)) UiTweens::ScaleX(*rt, 0, 0.3f);
    // The steps overlap: the elements close from 0 to 0.3 seconds, the holder leaves from 0.35 to
    // 1.35, and the group fades from 1 to 1.85.
    if (RectTransform* holder = Holder()) UiTweens::AnchorPosY(*holder, HIDDEN_Y, 1).Delay(0.35f);
    if (group) UiTweens::Fade(*group, 0, 0.85f).Delay(1);
}

}  // namespace wl
