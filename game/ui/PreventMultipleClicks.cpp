/*
 * Switches a button off on each press and on again when a tween has run timeLeft down to zero. A
 * plain guard does just that; in countdown mode the same tween also updates the label, and the
 * rest is kept in Prefs as a pair of clock time and seconds left. SaveTime writes the pair on
 * disable and on quit, and CheckSaved reads it on create and on enable, resumes what remains and
 * deletes it. The button is looked up on the guard's own scene object.
 */
#include "game/ui/PreventMultipleClicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/WallClock.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/UIAudioManager.h"

namespace wl {
namespace {

// Missing, empty or unreadable text reads as 0, as a missing key does.
double ParseNumber(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Text with a number in front still counts, so "12abc" gives 12, while infinity and NaN give
    // 0.
    return end == text.c_str() || !std::isfinite(v) ? 0 : v;
}

std::string DoubleText(double v) {
    char buffer[64];
    // Seventeen significant digits bring a double back unchanged when it is parsed again, so clock
    // times keep their fractions.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

}  // namespace

std::string PreventMultipleClicks::Format(float seconds) {
    // Rounds down: 125.9 gives 125 and so "02:05". Minutes wrap at the hour, so 3725 seconds also
    // gives "02:05". Negative and non-finite values give "00:00".
    const long whole = std::isfinite(seconds) ? std::max(0L, static_cast<long>(std::floor(seconds))) : 0L;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", (whole / 60) % 60, whole % 60);
    return buffer;
}

PreventMultipleClicks& PreventMultipleClicks::AddTo(Button& button, float period) {
    PreventMultipleClicks& guard = button.sceneObject().AddComponent<PreventMultipleClicks>();
    guard.refactoryPeriod = period;
    return guard;
}

double PreventMultipleClicks::GetSystemTime() { return WallClock::Now(); }

Button* PreventMultipleClicks::OwnButton() const { return GetComponent<Button>(); }

void PreventMultipleClicks::OnCreate() {
    // Hidden before CheckSaved, which may resume a rest and start growing the timer elements.
    if (countdown) countdown->transform().SetLocalScale(Vector3(0.0f));
    if (showCountDown) CheckSaved();
}

void PreventMultipleClicks::OnEnable() {
    if (!showCountDown) return;
    SetKeys();
    CheckSaved();
}

void PreventMultipleClicks::OnStart() {
    // Remembered so that OnDestroy removes the handler from the same button it was added to.
    attached_ = OwnButton();
    if (attached_) attached_->onClick.Add(this, &PreventMultipleClicks::OnClick);
}

void PreventMultipleClicks::OnDestroy() {
    if (attached_) attached_->onClick.Remove(this, &PreventMultipleClicks::OnClick);
}

void PreventMultipleClicks::OnDisable() { SaveTime(); }

void PreventMultipleClicks::OnApplicationQuit() { SaveTime(); }

void PreventMultipleClicks::OnClick() {
    if (Button* button = OwnButton()) button->SetInteractable(false);
    UIAudioManager::PlayClickSound();
    timeLeft = refactoryPeriod;
    if (showCountDown) {
        BeginCountDown();
        return;
    }
    // Without this an earlier tween could go on writing timeLeft and end the new rest too soon.
    rest_.Kill();
    // The tween's functions hold a reference, so they do nothing once this component is destroyed.
    Ref<PreventMultipleClicks> self = this;
    rest_ = Tween::To([self] { return self ? self->timeLeft : 0.0f; },
                      [self](float v) {
                          if (self) self->timeLeft = v;
                      },
                      0.0f, refactoryPeriod)
                .SetTarget(this)
                .OnComplete([self] {
                    if (self) self->EnableClick();
                });
}

void PreventMultipleClicks::BeginCountDown() {
    countingDown = true;
    ShowTimer();
    // A countdown resumed while an earlier one still runs replaces it.
    rest_.Kill();
    if (countdown) countdown->SetText(Format(timeLeft));
    Ref<PreventMultipleClicks> self = this;
    // Runs from timeLeft to 0 in timeLeft seconds at an even pace, so the value is the real number
    // of seconds left, both after a press and after a resume.
    rest_ = Tween::To([self] { return self ? self->timeLeft : 0.0f; },
                      [self](float v) {
                          if (self) self->timeLeft = v;
                      },
                      0.0f, timeLeft)
                .Ease(Ease::Linear)
                .SetTarget(this)
                .OnUpdate([self] {
                    if (self && self->countdown) self->countdown->SetText(Format(self->timeLeft));
                })
                .OnComplete([self] {
                    if (self) self->FinishCountDown();
                });
}

void PreventMultipleClicks::FinishCountDown() {
    EnableClick();
    // The stored pair is removed when the rest ends, so a later showing finds nothing to resume.
    SetKeys();
    Prefs::DeleteKey(timeSavedKey);
    Prefs::DeleteKey(timeLeftKey);
    Prefs::Save();
}

void PreventMultipleClicks::EnableClick() {
    if (Button* button = OwnButton()) button->SetInteractable(true);
    if (showCountDown) HideTimer();
}

void PreventMultipleClicks::ShowTimer() {
    for (Ref<RectTransform>& rt : showOnTimer)
        if (rt) UiTweens::Scale(*rt, 1.0f, 1);
    for (Ref<RectTransform>& rt : hideOnTimer)
        if (rt) UiTweens::Scale(*rt, 0.0f, 1);
}

void PreventMultipleClicks::HideTimer() {
    for (Ref<RectTransform>& rt : hideOnTimer)
        if (rt) UiTweens::Scale(*rt, 1.0f, 1);
    for (Ref<RectTransform>& rt : showOnTimer)
        if (rt) UiTweens::Scale(*rt, 0.0f, 0.5f);
}

void PreventMultipleClicks::SetKeys() {
    // With the id "gift" and the default prefixes the keys are "prevent-click-time-begin-gift" and
    // "prevent-click-time-left-gift". Two guards with the same id would share one record.
    timeSavedKey = timeLeftPrefIdPrefix + timeLeftPrefIdBegin + timeLeftPrefId;
    timeLeftKey = timeLeftPrefIdPrefix + timeLeftPrefIdTimeLeft + timeLeftPrefId;
}

void PreventMultipleClicks::SaveTime() {
    // The key is empty until OnCreate or OnEnable has run in countdown mode; before that there is
    // nothing to store.
    if (!showCountDown || timeLeftKey.empty()) return;
    SetKeys();
    if (timeLeft > MIN_REST) {
        Prefs::SetString(timeSavedKey, DoubleText(GetSystemTime()));
        Prefs::SetString(timeLeftKey, DoubleText(timeLeft));
        Prefs::Save();
    } else {
        ClearPrefs();
    }
}

void PreventMultipleClicks::CheckSaved() {
    SetKeys();
    const double saved = ParseNumber(Prefs::GetString(timeSavedKey, "0"));
    const double stored = ParseNumber(Prefs::GetString(timeLeftKey, "0"));
    if (showCountDown) {
        // A clock set back counts as no time passed, and no stored rest is
        // longer than the period: a damaged or hand-edited file must not
        // lock the button for longer than one rest.
        const double passed = std::max(0.0, GetSystemTime() - saved);
        // With a period of 10, a stored rest of 500 and 4 seconds passed, 10 - 4 = 6 seconds
        // remain. With no record the stored rest is 0, so nothing is resumed.
        const double remaining = std::min(stored, static_cast<double>(refactoryPeriod)) - passed;
        if (remaining > MIN_REST) {
            timeLeft = static_cast<float>(remaining);
            if (Button* button = OwnButton()) button->SetInteractable(false);
            BeginCountDown();
        }
    }
    // The record is used once, whether or not it led to a countdown. When OnCreate has already
    // resumed the rest, the check in OnEnable finds no record and leaves the countdown running.
    ClearPrefs();
}

void PreventMultipleClicks::ClearPrefs() {
    if (!showCountDown || timeLeftKey.empty()) return;
    Prefs::DeleteKey(timeSavedKey);
    Prefs::DeleteKey(timeLeftKey);
}

}  // namespace wl
