#include "game/hazards/MeterCounter.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "game/run/GameManager.h"
#include "game/ui/GroupAlpha.h"

namespace wl {
namespace {
void CollectBelow(Transform& t, std::vector<Transform*>& out) {
    for (Transform* c : t.children()) {
        out.push_back(c);
        CollectBelow(*c, out);
    }
}

Tween GroupFade(GroupAlpha& g, float to, float duration) {
    return Tween::To([&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, to, duration).SetTarget(&g);
}
}  // namespace

void MeterCounter::ResetStatics() {
    Instance = nullptr;
    isShown = false;
}

void MeterCounter::OnCreate() {
    if (Instance && Instance != this) Destroy(sceneObject());
    Instance = this;
    group = GetComponentInParent<GroupAlpha>(true);
    isShown = false;
    if (Transform* parent = transform().parent()) {
        Vector3 p = parent->localPosition();
        parent->SetLocalPosition({p.x, HIDDEN_Y, p.z});
    }
    for (Transform* t : SecondaryElements()) {
        Vector3 s = t->localScale();
        t->SetLocalScale({0, s.y, s.z});
    }
}

void MeterCounter::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::vector<Transform*> MeterCounter::SecondaryElements() const {
    std::vector<Transform*> out;
    if (secondaryGroup) CollectBelow(*secondaryGroup, out);
    return out;
}

void MeterCounter::OnUpdate() {
    const Color target = speedColor.Evaluate(GameManager::GetNormalizedSpeed());
    textColor = Color::Lerp(textColor, target, Time::deltaTime * 4);
    text = std::to_string(static_cast<long long>(std::floor(GameManager::meters))) + "m";
}

void MeterCounter::FadeIn() {
    if (isShown) return;
    isShown = true;
    if (group) GroupFade(*group, 1, 0.85f).From(0.0f);
    if (Transform* parent = transform().parent())
        Tweens::LocalMoveY(*parent, SHOWN_Y, 0.85f).From(HIDDEN_Y).Ease(Ease::OutBounce);
    if (Screen::width() < Screen::height())
        for (Transform* t : SecondaryElements()) Tweens::ScaleX(*t, 1, 0.3f).From(0.0f).Delay(0.85f);
}

void MeterCounter::FadeOut() {
    isShown = false;
    for (Transform* t : SecondaryElements()) Tweens::ScaleX(*t, 0, 0.3f);
    if (Transform* parent = transform().parent()) Tweens::LocalMoveY(*parent, HIDDEN_Y, 1).Delay(0.35f);
    if (group) GroupFade(*group, 0, 0.85f).Delay(1);
}

}  // namespace wl
