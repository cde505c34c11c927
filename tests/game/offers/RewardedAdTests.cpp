/*
 * Drives RewardedAd through its show calls while the network is scripted per placement: ready at
 * once, slow, failing to load, skipped or failing to show. A request raises the loading fade,
 * waits for the video, shows it and pays through the economy; the tests step time along that path
 * and read balances, the saved file, recorded events, popups and the fade. The placements share
 * one show, one overlay and one controller, so many tests overlap requests, preloads and scene
 * loads to see that none ends or repeats another. BeforeLevelCoins adds the button that a show
 * gives back.
 */
#include <gtest/gtest.h>

#include "engine/storage/Application.h"
#include "engine/ui/Button.h"
#include "game/economy/UpgradeManager.h"
#include "game/run/GameManager.h"
#include "tests/game/offers/OffersFixture.h"

namespace wl::test {
namespace {

using Show = ads::ScriptedAdNetwork::ShowResult;

class RewardedAds : public OffersFixture {
protected:
    std::int64_t Gems() const { return EconomyManager::GetBalance("gems"); }
    // Reads the save file through a new data layer instead of the manager's memory, so it proves
    // that the balance was written. With no state to load it returns -1, which no expected balance
    // equals.
    std::int64_t SavedGems() const {
        economy::FileDataLayer file(economy::FileDataLayer::DefaultPath());
        auto state = file.Load(*EconomyManager::catalog);
        return state ? state->balances.at("gems") : -1;
    }
    bool Listening() const { return ads::RewardedVideos::RewardedAdCompleted.HasSubscribers(); }
    bool Blocking() const { return ScreenFadeController::Instance->group->blocksRaycasts; }
    // A fresh overlay, as the next scene brings.
    void ReopenFade() {
        // The parent goes, not just the fade under it, and a frame passes before the next overlay
        // is built, so that the old one is gone before Instance is used again.
        Destroy(ScreenFadeController::Instance->transform().parent()->sceneObject());
        StepFrames(1);
        RunPanels::BuildScreenFade(SceneObject::Create("Next Fade Holder").transform());
        StepFrames(1);
        // Each case starts from a clear overlay that lets taps through, so a covered and blocking
        // screen at the end can be put down to the fades under test.
        ScreenFadeController::Instance->group->SetAlpha(0);
        ScreenFadeController::Instance->group->blocksRaycasts = false;
    }
    // The show is over: nothing listens, the screen is clear and takes taps.
    void ExpectOver() {
        EXPECT_FALSE(Listening());
        EXPECT_FALSE(RewardedAd::Busy());
        EXPECT_LT(FadeAlpha(), 0.01f);
        EXPECT_FALSE(Blocking());
    }
};

TEST_F(RewardedAds, ACompletedVideoPaysItsPlacementsRewardOnceAndStopsListening) {
    ad->coinRewardAmount = 40;
    ad->gemRewardAmount = 6;
    struct Case {
        const char* placement;
        void (*show)();
        int coinsThisRun;
        std::int64_t coins, gems;
    };
    // A coins video pays the run's coins if there are any, here 57, and otherwise the fixed 40.
    // The gems video pays its 6 whatever the run earned.
    for (const Case& c : {Case{"Rewarded Coins", &RewardedAd::ShowRewardedCoinsAd, 57, 57, 0},
                          Case{"Rewarded Coins", &RewardedAd::ShowRewardedCoinsAd, 0, 40, 0},
                          Case{"Rewarded Gems", &RewardedAd::ShowRewardedGemsAd, 57, 0, 6}}) {
        SCOPED_TRACE(std::string(c.placement) + " after a run of " + std::to_string(c.coinsThisRun));
        GameManager::coinsThisRun = c.coinsThisRun;
        // Balances carry over from case to case, so rewards are measured as differences: coins go
        // 0, 57, 97 and stay there for the gems case.
        const auto coins = Coins(), gems = Gems();
        adEvents.clear();
        network->MakeReady(c.placement);
        c.show();
        StepFrames(5);
        EXPECT_EQ(Coins() - coins, c.coins);
        EXPECT_EQ(Gems() - gems, c.gems);
        EXPECT_EQ(SavedCoins(), Coins()) << "a reward is saved";
        EXPECT_EQ(SavedGems(), Gems()) << "a reward is saved";
        EXPECT_EQ(adEvents, (std::vector<std::string>{"Show:Undefined " + std::string(c.placement),
                                                      "RewardReceived:Undefined " + std::string(c.placement)}));
        EXPECT_FALSE(Listening());
    }
}

TEST_F(RewardedAds, AVideoThatMustLoadFirstIsShownWhenReadyWithoutAShowEvent) {
    // With a load of 2 s, the check at 1 s falls inside the wait and the one at 2.6 s after the
    // video has been shown and paid.
    network->For("Rewarded Gems").loadSeconds = 2;
    ad->gemRewardAmount = 3;
    RewardedAd::ShowRewardedGemsAd();
    StepSeconds(1);
    EXPECT_GT(FadeAlpha(), 0.9f) << "the loading fade covers the wait";
    EXPECT_EQ(network->shows("Rewarded Gems"), 0);
    StepSeconds(1.6f);
    EXPECT_EQ(network->shows("Rewarded Gems"), 1);
    EXPECT_EQ(Gems(), 3);
    EXPECT_EQ(adEvents, std::vector<std::string>{"RewardReceived:Undefined Rewarded Gems"});
    EXPECT_EQ(RewardedAd::lastPlace, RewardedAd::rewardedGemsAd);
}

TEST_F(RewardedAds, AVideoNotReadyInFifteenAndAHalfSecondsFailsOnceAndTheScreenUncovers) {
    // The load outlasts the wait on purpose. The checks fall at 15.2 s, just before the limit of
    // 15.5 s, at 16.7 s, just after it, and at 28.7 s, when the video has been ready for more than
    // 3 s.
    network->For("Rewarded Coins").loadSeconds = 25;
    GameManager::coinsThisRun = 9;
    RewardedAd::ShowRewardedCoinsAd();
    StepSeconds(15.2f);
    EXPECT_GT(FadeAlpha(), 0.9f);
    EXPECT_TRUE(Blocking()) << "nothing under the loading fade takes a tap";
    StepSeconds(1.5f);
    ExpectOver();
    EXPECT_TRUE(Logged("Ad failed to load Rewarded Coins"));
    // Dropping the first failure message lets the last check catch a second one.
    messages.clear();
    StepSeconds(12);
    EXPECT_EQ(network->shows("Rewarded Coins"), 0) << "a video ready too late is not shown";
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Logged("Ad failed to load")) << "the wait ends once";
}

TEST_F(RewardedAds, OneVideoAtATimeASecondRequestDuringTheLoadIsIgnored) {
    network->For("Rewarded Coins").loadSeconds = 2;
    GameManager::coinsThisRun = 7;
    RewardedAd::ShowRewardedCoinsAd();
    StepFrames(3);
    // Both requests come while the first video is still loading. They must neither start a load
    // nor queue up, which the counts show at once and again after the first show has ended.
    RewardedAd::ShowRewardedCoinsAd();
    RewardedAd::ShowRewardedGemsAd();
    EXPECT_EQ(network->loads("Rewarded Coins"), 1);
    EXPECT_EQ(network->loads("Rewarded Gems"), 0);
    StepSeconds(3);
    EXPECT_EQ(network->shows("Rewarded Coins"), 1);
    EXPECT_EQ(Coins(), 7);
    ExpectOver();
    // Twenty seconds is longer than the 15.5 s load wait, so a wait left behind by one of the
    // ignored requests would have run out and shown its effect by now.
    StepSeconds(20);
    EXPECT_EQ(network->shows("Rewarded Coins"), 1);
    ExpectOver();
}

// A scene load or a "Play again" clears the run's coins while the video
// plays; the video pays what was offered when it was taken.
TEST_F(RewardedAds, TheDoubleCoinsAmountIsFixedWhenTheOfferIsTaken) {
    ad->coinRewardAmount = 100;
    network->For("Rewarded Coins").loadSeconds = 2;
    GameManager::coinsThisRun = 40;
    RewardedAd::ShowRewardedCoinsAd();
    StepSeconds(1);
    // Cleared 1 s into a 2 s load. If the amount were read at payment, the run would count as
    // empty and the fallback of 100 would be paid instead of 40.
    GameManager::coinsThisRun = 0;
    StepSeconds(2);
    EXPECT_EQ(Coins(), 40);
    network->MakeReady("Rewarded Coins");
    // The run's coins are still 0 here, so this offer pays the fallback: 40 + 100 = 140. An amount
    // kept from the first offer would give 80.
    RewardedAd::ShowRewardedCoinsAd();
    StepFrames(5);
    EXPECT_EQ(Coins(), 140) << "the next offer is fixed afresh";
}

TEST_F(RewardedAds, AnotherPlacementsFailedPreloadLeavesTheShowUnderWayAlone) {
    network->For("Rewarded Coins").loadSeconds = 2;
    network->For("Rewarded Gems").loadError = "no fill";
    GameManager::coinsThisRun = 6;
    RewardedAd::ShowRewardedCoinsAd();
    // The gems preload fails while the coins video is still loading. Failures of both placements
    // reach the same controller, which must tell them apart, or this one would end the coins wait
    // and lift its fade.
    RewardedAd::LoadRewardedGems();
    StepSeconds(1);
    EXPECT_TRUE(RewardedAd::Busy());
    EXPECT_GT(FadeAlpha(), 0.9f);
    StepSeconds(2);
    EXPECT_EQ(Coins(), 6);
    ExpectOver();
}

// The loading fade of an offer and a scene load's fade share the overlay:
// once a load fades out, nothing else fades the overlay, and the load comes.
TEST_F(RewardedAds, NothingStopsASceneLoadsFade) {
    struct Case {
        const char* name;
        void (*meddle)(ScreenFadeController&);
        // True starts the meddling before FadeOutForLoad, so that a routine already running has to
        // give way; false applies it three frames into the load's fade.
        bool beforeTheLoad = false;
    };
    const Case cases[] = {
        {"an offer ending", [](ScreenFadeController&) {}},
        {"a fade-in tween", [](ScreenFadeController& f) { f.FadeInTween(-1); }},
        {"a fade-out tween", [](ScreenFadeController& f) { f.FadeOutTween(2); }},
        {"a fade-in routine", [](ScreenFadeController& f) { f.StartRoutine(f.FadeIn(-1)); }},
        {"a fade-in routine under way", [](ScreenFadeController& f) { f.StartRoutine(f.FadeIn(2)); }, true},
        {"touches let through", [](ScreenFadeController& f) { f.BlockTouches(false); }},
    };
    // The offer never gets a video: its load fails after 0.2 s, so the offer's own ending, which
    // normally lifts the fade, also has to leave the overlay alone.
    network->For("Rewarded Coins").loadError = "no fill";
    network->For("Rewarded Coins").loadSeconds = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReopenFade();
        int loads = 0;
        RewardedAd::ShowRewardedCoinsAd();
        if (c.beforeTheLoad) c.meddle(*ScreenFadeController::Instance);
        StepFrames(3);
        // Returning true tells the fade that the load has begun. The counter rises on each call,
        // so a callback that was dropped leaves 0 and one that ran twice gives 2.
        ScreenFadeController::Instance->FadeOutForLoad([&] { return ++loads > 0; });
        StepFrames(3);
        if (!c.beforeTheLoad) c.meddle(*ScreenFadeController::Instance);
        StepSeconds(1);
        EXPECT_EQ(loads, 1);
        EXPECT_FALSE(RewardedAd::showing) << "the offer's show is over";
        EXPECT_GT(FadeAlpha(), 0.99f);
        EXPECT_TRUE(Blocking()) << "a leaving scene takes no taps";
    }
}

TEST_F(RewardedAds, AnOfferAskedForWhileASceneLoadFadesIsIgnored) {
    ScreenFadeController::Instance->group->SetAlpha(0);
    ScreenFadeController::Instance->group->blocksRaycasts = false;
    int loads = 0;
    ScreenFadeController::Instance->FadeOutForLoad([&] { return ++loads > 0; });
    StepFrames(2);
    // The video is ready, so the scene load's fade is the one thing left that can keep it from
    // being shown.
    network->MakeReady("Rewarded Gems");
    RewardedAd::ShowRewardedGemsAd();
    StepSeconds(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(network->shows("Rewarded Gems"), 0);
    EXPECT_FALSE(Listening());
    EXPECT_TRUE(Blocking()) << "a leaving scene takes no taps";
}

TEST_F(RewardedAds, AFadeForASceneThatCannotLoadLiftsAgain) {
    // A callback that returns false means no new scene will come to replace the overlay. The fade
    // has to lift by itself, or the player would be left behind a covered screen that takes no
    // taps.
    ScreenFadeController::Instance->FadeOutForLoad([] { return false; });
    StepSeconds(0.7f);
    EXPECT_FALSE(RewardedAd::Busy());
    StepSeconds(0.7f);
    EXPECT_LT(FadeAlpha(), 0.01f);
    EXPECT_FALSE(Blocking());
}

TEST_F(RewardedAds, AFailedLoadEndsItsWaitAndAVideoReadyLaterIsNotShown) {
    network->For("Rewarded Coins").loadError = "no fill";
    network->For("Rewarded Coins").loadSeconds = 0.2f;
    RewardedAd::ShowRewardedCoinsAd();
    StepSeconds(1);
    ExpectOver();
    // The video becomes ready after the request has ended. A listener or wait left over from that
    // request would show it now.
    network->MakeReady("Rewarded Coins");  // a later preload, say
    StepSeconds(2);
    EXPECT_EQ(network->shows("Rewarded Coins"), 0);
}

// A tap repeated while its popup is still bouncing in opens no second one.
TEST_F(RewardedAds, ARepeatedRequestWhileItsPopupIsUpOpensNoSecondPopup) {
    Application::internetReachable = false;
    RewardedAd::ShowRewardedCoinsAd();
    StepFrames(3);
    RewardedAd::ShowRewardedCoinsAd();
    EXPECT_EQ(Popups(), 1);
    Application::internetReachable = true;

    // Both gem videos really play and are skipped, as the two shows prove, but the second skip
    // comes while the first one's popup is up. The total of 2 includes the offline popup, which is
    // still open.
    network->For("Rewarded Gems").show = Show::Skip;
    for (int i = 0; i < 2; ++i) {
        network->MakeReady("Rewarded Gems");
        RewardedAd::ShowRewardedGemsAd();
        StepFrames(3);
    }
    EXPECT_EQ(network->shows("Rewarded Gems"), 2);
    EXPECT_EQ(Popups(), 2) << "one \"No connection\" and one \"Ad Skipped\"";
}

TEST_F(RewardedAds, TwoShowsInARowEachGetExactlyOneReward) {
    GameManager::coinsThisRun = 5;
    // The run's coins stay at 5, so each show adds 5. If the first show's listener were still
    // connected, the second video would pay twice and the balance would be 15.
    for (std::int64_t expected : {5, 10}) {
        network->MakeReady("Rewarded Coins");
        RewardedAd::ShowRewardedCoinsAd();
        StepFrames(5);
        EXPECT_EQ(Coins(), expected);
    }
}

TEST_F(RewardedAds, TheContinueIsGrantedAtOnceWithNoVideoAndNoPopup) {
    int accepted = 0, declined = 0;
    // Accepted is checked before a frame is stepped: the callback runs inside this call. The
    // frames after it would reveal a second call or a late decline, and the 0.1 s passed here has
    // no effect on the result.
    ad->ShowContinuePopup([&](SceneObject*) { ++accepted; }, [&](SceneObject*) { ++declined; }, 0.1f);
    EXPECT_EQ(accepted, 1);
    StepFrames(5);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(declined, 0);
    EXPECT_EQ(network->shows("Continue"), 0);
    EXPECT_EQ(Popups(), 0);
    EXPECT_EQ(adEvents, std::vector<std::string>{"RewardReceived:Undefined Continue"});
}

// Starts each test as if the offer had just been tapped: the button is already disabled and the
// video is ready, so an enabled button later means that the show gave it back.
class BeforeLevelCoins : public RewardedAds {
protected:
    BeforeLevelCoins() {
        SceneObject& o = SceneObject::Create("Offer");
        button = &o.AddComponent<Button>();
        button->SetInteractable(false);
        network->MakeReady("Before Level Coins");
    }
    Button* button = nullptr;
};

TEST_F(BeforeLevelCoins, ASkippedVideoReenablesTheButtonAtOnceWithAPopupAndNoBoost) {
    network->For("Before Level Coins").show = Show::Skip;
    // The button goes along with the request, and the controller enables it again when the show
    // ends without a reward.
    RewardedAd::ShowCoinsBeforeLevelAd(button);
    StepFrames(5);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(Popups(), 1);
    EXPECT_FLOAT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 1);
    StepSeconds(1);
    EXPECT_LT(FadeAlpha(), 0.1f) << "the loading fade lifts";
}

TEST_F(BeforeLevelCoins, ATapWhileAnotherVideoIsUnderWayAsksForNothingAndGivesTheOfferBack) {
    network->For("Rewarded Coins").loadSeconds = 2;
    RewardedAd::ShowRewardedCoinsAd();
    StepFrames(2);
    // The button must come back within this call, since the request is refused and no later event
    // will return it. The coins video that is under way goes on undisturbed.
    RewardedAd::ShowCoinsBeforeLevelAd(button);
    EXPECT_TRUE(button->interactable());
    StepSeconds(3);
    EXPECT_EQ(network->shows("Before Level Coins"), 0);
    EXPECT_FLOAT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 1);
}

TEST_F(BeforeLevelCoins, AVideoThatFailsToShowGivesTheOfferBack) {
    network->For("Before Level Coins").show = Show::FailToShow;
    RewardedAd::ShowCoinsBeforeLevelAd(button);
    StepFrames(5);
    EXPECT_TRUE(button->interactable());
    EXPECT_FLOAT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 1);
}

TEST_F(BeforeLevelCoins, ACompletedVideoDoublesCoinsAndReenablesTheButtonAfterFiveMinutes) {
    RewardedAd::ShowCoinsBeforeLevelAd(button);
    StepFrames(5);
    EXPECT_FLOAT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 2);
    // The boost lasts 300 s. With the few frames already stepped, the first check falls at a
    // little over 298 s and the second at a little over 301 s.
    StepSeconds(298);
    EXPECT_FALSE(button->interactable());
    StepSeconds(3);
    EXPECT_TRUE(button->interactable());
    EXPECT_FLOAT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 1);
}

TEST_F(BeforeLevelCoins, OfflineShowsNoConnectionAndLeavesTheButtonDisabled) {
    Application::internetReachable = false;
    // Being offline differs from a skipped or failed video: the request stops before the network
    // is asked, the player sees a popup, and the button is not given back.
    RewardedAd::ShowCoinsBeforeLevelAd(button);
    StepFrames(5);
    EXPECT_EQ(Popups(), 1);
    EXPECT_EQ(adEvents, std::vector<std::string>{"FailedShow:Offline Before Level Coins"});
    EXPECT_EQ(network->shows("Before Level Coins"), 0);
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(Listening());
}

TEST_F(RewardedAds, ServiceFailuresAreReportedWithoutRewardOrPopup) {
    network->For("Rewarded Gems").loadError = "no fill";
    RewardedAd::ShowRewardedGemsAd();
    StepSeconds(1);
    EXPECT_TRUE(Logged("Failed to load rewarded ad: no fill"));
    // The extra part is empty because the failure came while loading, before a video was shown.
    // The failure to show further down does name its placement, and follows a Show event because
    // that video was ready when asked for.
    EXPECT_EQ(adEvents, std::vector<std::string>{"FailedShow:InternalError "}) << "nothing was handed over yet";
    ExpectOver();

    adEvents.clear();
    network->For("Rewarded Coins").show = Show::FailToShow;
    network->MakeReady("Rewarded Coins");
    RewardedAd::ShowRewardedCoinsAd();
    StepFrames(5);
    EXPECT_EQ(adEvents, (std::vector<std::string>{"Show:Undefined Rewarded Coins",
                                                  "FailedShow:InternalError Rewarded Coins"}));
    StepSeconds(1);
    ExpectOver();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Popups(), 0);
}

TEST_F(RewardedAds, ASecondControllerRemovesItsObjectAndTheFirstStaysInCharge) {
    SceneObject& second = SceneObject::Create("Rewarded Ad 2");
    second.AddComponent<RewardedAd>();
    // A Ref tests false once its object is destroyed, so it can be checked after the frame in
    // which the second controller removes itself; the plain reference must not be used then.
    Ref<SceneObject> again = &second;
    StepFrames(1);
    EXPECT_EQ(RewardedAd::Instance, ad);
    EXPECT_FALSE(again);
    // The one load came from the first controller in the fixture's constructor; a second preload
    // would make it 2.
    EXPECT_EQ(network->loads("Before Level Coins"), 1) << "the first controller preloads the offer's video";
}

}  // namespace
}  // namespace wl::test
