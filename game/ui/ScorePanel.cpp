/*
 * Plays the game-over tally on the lose panel. DoAnimation passes the call to the live instance,
 * which resets the texts and starts a coroutine that counts coins, metres and score in turn, with
 * pops of the signs and the star between them. The tweens run on their own, so the coroutine's
 * waits alone keep the steps in order; changing a duration means changing the wait after it.
 */
#include "game/ui/ScorePanel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/CurrencyText.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/offers/DoubleCoinsReward.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"

namespace wl {
namespace {

RectTransform& RectOf(Component& c) { return RectTransform::Of(c.sceneObject()); }

// Counts a result from 0 with the currency counter its text carries,
// shortening large numbers and ticking `clip` on every `freq`-th step.
void Count(Text& text, std::int64_t to, float time, const std::string& postfix, std::shared_ptr<const AudioClip> clip,
           int freq) {
    if (auto* counter = text.GetComponent<CurrencyText>())
        counter->UpdateQuantity(0, to, time, true, "", postfix, std::move(clip), freq, 0);
}

void PopThenBack(RectTransform& rt, float size, float outTime, Ease outEase, float backDelay, float backTime,
                 std::optional<Ease> backEase = std::nullopt) {
    // Both scale tweens are started now, so `backDelay` counts from the start of the pop and must
    // not be shorter than `outTime`, or the two would pull at the same scale.
    UiTweens::Scale(rt, size, outTime).Ease(outEase);
    Tween back = UiTweens::Scale(rt, 1.0f, backTime).Delay(backDelay);
    if (backEase) back.Ease(*backEase);
}

}  // namespace

void ScorePanel::ResetStatics() { Instance = nullptr; }

void ScorePanel::OnCreate() {
    // The first panel stays the instance; a later one destroys its own object.
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
}

void ScorePanel::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the panel still in use.
    if (Instance == this) Instance = nullptr;
}

// Tries 0 to 8 decimals and returns the first text that reads back as the same float: 2 gives "2",
// and 1.1 fails as "1" and passes as "1.1". If none matches, the text with 8 decimals is returned.
std::string ScorePanel::ShortDecimal(float value) {
    char buf[32];
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*f", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) return buf;
    }
    return buf;
}

void ScorePanel::DoAnimation() {
    if (Instance) Instance->DoAnimationInternal();
}

void ScorePanel::DoAnimationInternal() {
    // Cleared now because the first count starts more than a second later, and the last run's
    // numbers would show until then.
    scoreText->SetText("0");
    coinText->SetText("0");
    meterText->SetText("0");
    std::string multiplier = "x";
    multiplier += ShortDecimal(UpgradeManager::CoinScoreMultiplier);
    coinScoreMultiplierText->SetText(multiplier);
    StartRoutine(DoAnimationEnum());
}

Routine ScorePanel::DoAnimationEnum() {
    co_await EndOfFrame{};

    // Without a single coin there is nothing to double, so no offer appears.
    if (GameManager::coinsThisRun >= 1 && DoubleCoinsReward::Instance) DoubleCoinsReward::Instance->Show();
    // Tweens left from an earlier tally would fight the start values set next.
    UiTweens::Kill(*titlePanel);
    titlePanel->SetAnchoredPositionX(356);
    titlePanel->transform().SetLocalScale(Vector3(0.0f));
    UiTweens::AnchorPosX(*titlePanel, 217, 1).Ease(Ease::OutBounce).Delay(2);
    UiTweens::Scale(*titlePanel, 1.0f, 0.5f).Delay(1.7f);
    UiTweens::Kill(*leaderboardRT);
    leaderboardRT->SetAnchoredPositionX(55);
    leaderboardRT->transform().SetLocalScale(Vector3(0.0f));
    UiTweens::AnchorPosX(*leaderboardRT, -152, 1).Ease(Ease::OutBounce).Delay(2.3f);
    UiTweens::Scale(*leaderboardRT, 1.0f, 0.5f).Delay(2);
    UiTweens::PunchRotation(*plusRT, -25, 0.45f).Ease(Ease::OutBounce).Delay(0.75f);
    UiTweens::PunchRotation(*starRT, -15, 0.55f).Ease(Ease::OutBounce).Delay(0.85f);
    UiTweens::PunchRotation(RectOf(*scoreText), 15, 0.35f).Ease(Ease::OutBounce).Delay(0.85f);
    UiTweens::PunchRotation(RectOf(*coinText), 10, 0.35f).Ease(Ease::OutBounce).Delay(0.85f);
    UiTweens::PunchRotation(RectOf(*meterText), -10, 0.3f).Ease(Ease::OutBounce).Delay(0.6f);
    // The plus and coin punches end at 1.2 s, just as counting starts. The title and leaderboard
    // slides carry on beside the tally until 3 s and 3.3 s.
    co_await WaitForSeconds{1.2f};

    Count(*coinText, GameManager::coinsThisRun, 0.85f, "", coinClip, 2);
    co_await WaitForSeconds{0.85f};

    PopThenBack(*plusRT, 1.3f, 0.35f, Ease::OutElastic, 0.45f, 0.35f);
    // Slightly shorter than the pop's full 0.8 s (0.45 + 0.35), so the metres start while the plus
    // is still settling.
    co_await WaitForSeconds{0.735f};

    // Cut, not rounded, so 812.9 metres show as "812m".
    Count(*meterText, static_cast<std::int64_t>(std::trunc(GameManager::meters)), 0.85f, "m", metersClip, 3);
    co_await WaitForSeconds{0.85f};

    PopThenBack(*equalsRT, 1.3f, 0.2f, Ease::OutElastic, 0.3f, 0.2f);
    co_await WaitForSeconds{0.42f};

    Count(*scoreText, GameManager::score, 1.1f, "", scoreClip, 3);
    co_await WaitForSeconds{1.1f};

    PopThenBack(RectOf(*scoreText), 1.3f, 0.5f, Ease::OutBounce, 0.5f, 0.5f, Ease::OutElastic);
    co_await WaitForSeconds{0.5f};

    PopThenBack(*starRT, 1.3f, 0.425f, Ease::OutElastic, 0.425f, 0.425f, Ease::OutElastic);
    // Ends just before the star's pop peaks at 0.425 s, so its sound falls on the peak.
    co_await WaitForSeconds{0.40476f};

    if (starClip)
        if (auto* source = coinText->GetComponent<AudioSource>()) source->PlayOneShot(starClip);
    if (GameManager::Instance && GameManager::Instance->backButtonTransform) {
        Transform& back = *GameManager::Instance->backButtonTransform;
        Tweens::Scale(back, 1.14f, 0.85f).Delay(0.44737f).Ease(Ease::OutBounce);
        // The shrink begins exactly when the growth ends: 0.44737 + 0.85 = 1.29737.
        Tweens::Scale(back, 1.0f, 0.85f).Delay(1.29737f);
    }
}

void ScorePanel::OnClickReturnToMenu() {
    AnalyticsManager::LogUI("returnToMenuFromGameOver", DesignEventType::Clicked);
    // Saved before the menu load begins, so the run's earnings are stored first.
    EconomyManager::Save();
    if (GameManager::Instance) GameManager::Instance->LoadMenu();
}

}  // namespace wl
