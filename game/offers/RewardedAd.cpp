/*
 * Runs one rewarded video at a time, from the request to the payout. ShowAd turns down requests
 * while busy or offline, otherwise records the placement in `showing`, covers the screen and
 * subscribes to the outcome events. A ready video plays at once; if not, LoadAndShow polls until
 * it is ready or time runs out. The event handlers pay through Completed when the video was
 * watched, and end in EndShow, which clears the shared state and uncovers the screen. That state
 * is static, so the handlers need no object, while the loading routine runs on the single
 * Instance.
 */
#include "game/offers/RewardedAd.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Application.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenFadeController.h"
#include "kit/ads/RewardedVideos.h"

namespace wl {

using ads::AdPlacement;
using ads::RewardedVideos;

namespace {
// A second tap while one of these is still opening gets no second popup.
constexpr const char* NO_CONNECTION = "No connection";
constexpr const char* AD_SKIPPED = "Ad Skipped";
}  // namespace

void RewardedAd::ResetStatics() {
    Instance = nullptr;
    lastPlace.reset();
    coinsBeforeLevelButton = {};
    acceptRewardCallback = nullptr;
    declineRewardCallback = nullptr;
    showing.reset();
    coinsOffered.reset();
}

void RewardedAd::OnCreate() {
    // The duplicate leaves before it installs or preloads anything, and its OnDestroy returns
    // early, so a show under way on the first instance goes on.
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    KeepAcrossScenes(sceneObject());
    RewardedVideos::Install(Engine::Get());
    // A failed preload is only logged, because ShowAd loads the placement again when it is not
    // ready.
    try {
        LoadBeforeLevelCoins();
    } catch (const std::exception& e) {
        Log::Error(std::string("Rewarded video preload failed: ") + e.what());
    }
}

void RewardedAd::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    Unsubscribe();
    showing.reset();
    coinsOffered.reset();
}

int RewardedAd::GetRewardedCoinsAmount() { return Instance ? Instance->coinRewardAmount : 0; }
int RewardedAd::GetRewardedGemsAmount() { return Instance ? Instance->gemRewardAmount : 0; }

void RewardedAd::LogAd(AdAction action, AdError reason, const std::string& placement) {
    AnalyticsManager::LogAd(action, AdType::RewardedVideo, AnalyticsManager::AD_SDK, placement, reason);
}

// The fade controller leaves a scene load's fade alone, so neither of these
// can hold up a load.
void RewardedAd::Cover() {
    if (ScreenFadeController* fade = ScreenFadeController::Instance) {
        fade->FadeOutTween(-1);
        fade->BlockTouches(true);
    }
}

void RewardedAd::Uncover() {
    if (ScreenFadeController* fade = ScreenFadeController::Instance) {
        fade->FadeInTween(-1);
        fade->BlockTouches(false);
    }
}

bool RewardedAd::Busy() {
    // A scene load counts as busy too, since a video started then would compete with the load's
    // own fade.
    return showing.has_value() || (ScreenFadeController::Instance && ScreenFadeController::Instance->loadUnderWay());
}

int RewardedAd::CoinsOfferedNow() {
    // After a run that earned 40 coins the offer is 40; after one that earned none it is the
    // instance's fixed reward.
    return GameManager::coinsThisRun > 0 ? GameManager::coinsThisRun : GetRewardedCoinsAmount();
}

// Returns false only when the request is ignored as busy. Being offline counts as handled: the
// user gets a popup, the failure is logged and true comes back.
bool RewardedAd::ShowAd(const AdPlacement& placement) {
    if (Busy()) {
        Log::Info("A rewarded video is already under way, or the scene is changing: " + placement.name + " ignored");
        return false;
    }
    if (!Application::internetReachable) {
        if (!PopupManager::IsOpen(NO_CONNECTION))
            PopupManager::ShowPopup(NO_CONNECTION, "You must be connected to the internet to do that");
        LogAd(AdAction::FailedShow, AdError::Offline, placement.name);
        return true;
    }
    if (!RewardedVideos::IsRuntimeInitialized()) RewardedVideos::InitializeRuntime();
    // Set before subscribing, because the failure handlers ignore events while `showing` is empty.
    showing = placement;
    // The amount is fixed now, so the payout matches the offer even if the run's coin count
    // changes while the video plays.
    if (placement == rewardedCoinsAd) coinsOffered = CoinsOfferedNow();
    Cover();
    Subscribe();
    if (RewardedVideos::IsRewardedVideoReady(placement)) {
        lastPlace = placement;
        RewardedVideos::ShowRewardedVideo(placement);
        LogAd(AdAction::Show, AdError::Undefined, placement.name);
        return true;
    }
    // The handle is kept so that EndShow can stop the wait when an event ends the show first.
    loading_ = StartRoutine(LoadAndShow(placement));
    return true;
}

// Takes the placement by value: the routine outlives the call that started it, so its frame needs
// its own copy.
Routine RewardedAd::LoadAndShow(AdPlacement placement) {
    RewardedVideos::LoadRewardedVideo(placement);
    for (int polls = 0; !RewardedVideos::IsRewardedVideoReady(placement);) {
        co_await WaitForSeconds{POLL_SECONDS};
        // Gives up after POLLS_BEFORE_GIVING_UP waits of POLL_SECONDS each. Readiness is tested
        // once more here, so a video that arrives during the last wait is still shown.
        if (++polls >= POLLS_BEFORE_GIVING_UP && !RewardedVideos::IsRewardedVideoReady(placement)) {
            // Cleared before EndShow, which would otherwise stop the very routine that is calling
            // it.
            loading_ = {};
            lastPlace = placement;
            Log::Warning("Ad failed to load " + placement.name);
            EndShow(false);
            co_return;
        }
    }
    loading_ = {};
    lastPlace = placement;
    RewardedVideos::ShowRewardedVideo(placement);
}

void RewardedAd::EndShow(bool rewarded) {
    // The placement is taken out first because the button check at the end still needs it. Moving
    // from an optional leaves it holding a value, so without the reset below Busy would stay true
    // and block later shows.
    const std::optional<AdPlacement> ended = std::move(showing);
    showing.reset();
    coinsOffered.reset();
    Unsubscribe();
    Uncover();
    // A load failure can arrive while LoadAndShow is still waiting. Left running, the routine
    // could go on to show a video whose show has already ended.
    if (Instance && Instance->loading_ != RoutineHandle{}) {
        Instance->StopRoutine(Instance->loading_);
        Instance->loading_ = {};
    }
    // After a reward the button stays off, and RewardWithBeforeLevelCoins turns it on again when
    // the multiplier ends.
    if (!rewarded && ended == beforeLevelCoinsAd && coinsBeforeLevelButton)
        coinsBeforeLevelButton->SetInteractable(true);
}

void RewardedAd::ShowRewardedCoinsAd() {
    if (Instance) Instance->ShowAd(rewardedCoinsAd);
}

void RewardedAd::ShowRewardedGemsAd() {
    if (Instance) Instance->ShowAd(rewardedGemsAd);
}

void RewardedAd::ShowCoinsBeforeLevelAd(Button* button) {
    if (Busy()) {
        // Nothing was asked for, so the offer stays open.
        if (button) button->SetInteractable(true);
        return;
    }
    // Stored before the show starts, so that EndShow can find the button however soon the outcome
    // comes.
    coinsBeforeLevelButton = button;
    if (Instance) Instance->ShowAd(beforeLevelCoinsAd);
}

// The accept callback runs before this returns. ShowAd is not involved, so `showing` stays as it
// was and no event is awaited.
void RewardedAd::ShowContinuePopup(PopupCallback acceptReward, PopupCallback declineRewardContinue, float /*delay*/) {
    acceptRewardCallback = std::move(acceptReward);
    declineRewardCallback = std::move(declineRewardContinue);
    // The continue costs no video: it is granted as if one had been watched.
    Completed(continueAd);
}

void RewardedAd::LoadBeforeLevelCoins() { RewardedVideos::LoadRewardedVideo(beforeLevelCoinsAd); }
void RewardedAd::LoadRewardedCoins() { RewardedVideos::LoadRewardedVideo(rewardedCoinsAd); }
void RewardedAd::LoadRewardedGems() { RewardedVideos::LoadRewardedVideo(rewardedGemsAd); }

void RewardedAd::Subscribe() {
    // Attaching again replaces, so a second show before an outcome still pays once.
    Unsubscribe();
    RewardedVideos::RewardedAdCompleted.Add(&RewardedAdCompletedHandler);
    RewardedVideos::RewardedAdSkipped.Add(&RewardedAdSkippedHandler);
    RewardedVideos::RewardedAdFailedToLoad.Add(&RewardedAdFailedToLoadHandler);
    RewardedVideos::RewardedAdFailedToShow.Add(&RewardedAdFailedToShowHandler);
}

void RewardedAd::Unsubscribe() {
    RewardedVideos::RewardedAdCompleted.Remove(&RewardedAdCompletedHandler);
    RewardedVideos::RewardedAdSkipped.Remove(&RewardedAdSkippedHandler);
    RewardedVideos::RewardedAdFailedToLoad.Remove(&RewardedAdFailedToLoadHandler);
    RewardedVideos::RewardedAdFailedToShow.Remove(&RewardedAdFailedToShowHandler);
}

// Chooses the payout by placement; an unknown placement is logged but pays nothing. It does not
// end the show, which is left to the event handler, so the continue can use it without a video.
void RewardedAd::Completed(const AdPlacement& placement) {
    Log::Info("Rewarded ad has completed. The user should be rewarded now.");
    Uncover();
    LogAd(AdAction::RewardReceived, AdError::Undefined, placement.name);
    if (placement == continueAd) {
        if (acceptRewardCallback) acceptRewardCallback(nullptr);
    } else if (placement == rewardedCoinsAd) {
        RewardWithCoins();
    } else if (placement == rewardedGemsAd) {
        RewardWithGems();
    } else if (placement == beforeLevelCoinsAd) {
        RewardWithBeforeLevelCoins();
    }
}

void RewardedAd::RewardedAdCompletedHandler(ads::AdNetwork&, const AdPlacement& placement) {
    // Paying must come before EndShow, which clears the `coinsOffered` amount that RewardWithCoins
    // reads.
    Completed(placement);
    EndShow(true);
}

void RewardedAd::RewardedAdSkippedHandler(ads::AdNetwork&, const AdPlacement&) {
    Log::Info("Rewarded ad was skipped. The user should NOT be rewarded.");
    if (!PopupManager::IsOpen(AD_SKIPPED))
        PopupManager::ShowPopup(AD_SKIPPED, "You must watch the entire ad to receive the reward.");
    EndShow(false);
}

// A failure of another placement (a preload) leaves the show under way alone.
void RewardedAd::RewardedAdFailedToLoadHandler(ads::AdNetwork&, const ads::AdError& error) {
    // While a coins video is under way, a failed gems preload is ignored. An error without a
    // placement name is taken to concern the current show.
    if (!showing || (!error.placement.name.empty() && error.placement != *showing)) return;
    Log::Warning("Failed to load rewarded ad: " + error.message);
    // Nothing handed to the service yet: the event names no placement.
    LogAd(AdAction::FailedShow, AdError::InternalError, lastPlace ? lastPlace->name : "");
    EndShow(false);
}

void RewardedAd::RewardedAdFailedToShowHandler(ads::AdNetwork&, const ads::AdError& error) {
    if (!showing || (!error.placement.name.empty() && error.placement != *showing)) return;
    LogAd(AdAction::FailedShow, AdError::InternalError, lastPlace ? lastPlace->name : "");
    EndShow(false);
}

void RewardedAd::RewardWithCoins() {
    // The amount fixed in ShowAd wins; the current offer is used only when none was stored.
    const int amount = coinsOffered.value_or(CoinsOfferedNow());
    EconomyManager::AddBalance(EconomyManager::CURRENCY_COINS, amount);
    EconomyManager::Save();
}

void RewardedAd::RewardWithGems() {
    // Without an Instance the amount is 0, so the balance gains nothing.
    EconomyManager::AddBalance(EconomyManager::CURRENCY_GEMS, GetRewardedGemsAmount());
    EconomyManager::Save();
}

void RewardedAd::RewardWithBeforeLevelCoins() {
    // The tween below changes nothing and serves only as a timer, as long as the multiplier lasts.
    UpgradeManager::BeginTemporary(&UpgradeManager::GetCoinsPerPickupMultiplier,
                                   &UpgradeManager::SetCoinsPerPickupMultiplier, 1, BEFORE_LEVEL_SECONDS);
    // Scaled game time, so the offer comes back with the multiplier's end.
    Tweens::Float([](float) {}, 1, 0, BEFORE_LEVEL_SECONDS).OnComplete([] {
        // Looked up when the time is up, not when it starts, so a button stored in the meantime is
        // the one turned on.
        if (coinsBeforeLevelButton) coinsBeforeLevelButton->SetInteractable(true);
    });
}

}  // namespace wl
