/*
 * Shows a one-time label whose alpha follows a timer. The run-start event, listened to while the
 * component is enabled, sets shownFor_ to 0 unless the stored key is already set; OnUpdate then
 * counts up to SHOW_SECONDS and returns the timer to -1, its idle value.
 */
#include "game/ui/SteeringHint.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/run/GameManager.h"
#include "game/ui/UiBuild.h"

namespace wl {

SteeringHint& SteeringHint::Build(RectTransform& canvas) {
    Text& text = ui::Label("Steering Hint", canvas, {0, 0}, {1000, 90}, TEXT, 40);
    text.raycastTarget = false;
    RectTransform& rt = RectTransform::Of(text.sceneObject());
    // Held by the foot of the screen whatever its shape.
    rt.SetAnchors({0.5f, 0}, {0.5f, 0});
    rt.SetAnchoredPosition({0, 160});
    text.SetAlpha(0);
    auto& hint = text.sceneObject().AddComponent<SteeringHint>();
    hint.text_ = &text;
    return hint;
}

void SteeringHint::OnEnable() { GameManager::OnStartGame.Add(this, &SteeringHint::OnRunStarted); }
void SteeringHint::OnDisable() { GameManager::OnStartGame.Remove(this, &SteeringHint::OnRunStarted); }

void SteeringHint::OnRunStarted() {
    if (Prefs::GetInt(SHOWN_KEY, 0) != 0) return;
    // Stored as the hint begins, so a run cut short still counts as having shown it.
    Prefs::SetInt(SHOWN_KEY, 1);
    Prefs::Save();
    shownFor_ = 0;
}

void SteeringHint::OnUpdate() {
    if (shownFor_ < 0 || !text_) return;
    shownFor_ += Time::deltaTime;
    const float in = std::clamp(shownFor_ / FADE_SECONDS, 0.0f, 1.0f);
    // The smaller ramp wins: 0.25 s after the start and 0.25 s before the end both give alpha 0.5.
    const float out = std::clamp((SHOW_SECONDS - shownFor_) / FADE_SECONDS, 0.0f, 1.0f);
    text_->SetAlpha(std::min(in, out));
    if (shownFor_ >= SHOW_SECONDS) shownFor_ = -1;
}

}  // namespace wl
