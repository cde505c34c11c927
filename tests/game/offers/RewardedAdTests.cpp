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
    bool Listening() const { return ads::RewardedVideos::RewardedAdCompleted.HasSubscribers(); }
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
    for (const Case& c : {Case{"Rewarded Coins", &RewardedAd::ShowRewardedCoinsAd, 57, 57, 0},
                          Case{"Rewarded Coins", &RewardedAd::ShowRewardedCoinsAd, 0, 40, 0},
                          Case{"Rewarded Gems", &RewardedAd::ShowRewardedGemsAd, 57, 0, 6}}) {
        SCOPED_TRACE(std::string(c.placement) + " after a run of " + std::to_string(c.coinsThisRun));
        GameManager::coinsThisRun = c.coinsThisRun;
        const auto coins = Coins(), gems = Gems();
        adEvents.clear();
        network->MakeReady(c.placement);
        c.show();
        StepFrames(5);
        EXPECT_EQ(Coins() - coins, c.coins);
        EXPECT_EQ(Gems() - gems, c.gems);
        EXPECT_EQ(SavedCoins(), Coins()) << "a reward is saved";
        EXPECT_EQ(adEvents, (std::vector<std::string>{"Show:Undefined " + std::string(c.placement),
                                                      "RewardReceived:Undefined " + std::string(c.placement)}));
        EXPECT_FALSE(Listening());
    }
}

TEST_F(RewardedAds, AVideoThatMustLoadFirstIsShownWhenReadyWithoutAShowEvent) {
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

TEST_F(RewardedAds, AfterFifteenAndAHalfSecondsTheScreenUncoversAndALateVideoStillPlays) {
    network->For("Rewarded Coins").loadSeconds = 25;
    GameManager::coinsThisRun = 9;
    RewardedAd::ShowRewardedCoinsAd();
    StepSeconds(15.2f);
    EXPECT_GT(FadeAlpha(), 0.9f);
    StepSeconds(1.5f);
    EXPECT_LT(FadeAlpha(), 0.1f);
    StepSeconds(9);
    EXPECT_EQ(network->shows("Rewarded Coins"), 1);
    EXPECT_EQ(Coins(), 9);
}

TEST_F(RewardedAds, TwoShowsInARowEachGetExactlyOneReward) {
    GameManager::coinsThisRun = 5;
    for (std::int64_t expected : {5, 10}) {
        network->MakeReady("Rewarded Coins");
        RewardedAd::ShowRewardedCoinsAd();
        StepFrames(5);
        EXPECT_EQ(Coins(), expected);
    }
}

TEST_F(RewardedAds, TheContinueIsGrantedAtOnceWithNoVideoAndNoPopup) {
    int accepted = 0, declined = 0;
    ad->ShowContinuePopup([&](SceneObject*) { ++accepted; }, [&](SceneObject*) { ++declined; }, 0.1f);
    EXPECT_EQ(accepted, 1);
    StepFrames(5);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(declined, 0);
    EXPECT_EQ(network->shows("Continue"), 0);
    EXPECT_EQ(Popups(), 0);
    EXPECT_EQ(adEvents, std::vector<std::string>{"RewardReceived:Undefined Continue"});
}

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
    RewardedAd::ShowCoinsBeforeLevelAd(button);
    StepFrames(5);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(Popups(), 1);
    EXPECT_FLOAT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 1);
    StepSeconds(1);
    EXPECT_LT(FadeAlpha(), 0.1f) << "the loading fade lifts";
}

TEST_F(BeforeLevelCoins, ACompletedVideoDoublesCoinsAndReenablesTheButtonAfterFiveMinutes) {
    RewardedAd::ShowCoinsBeforeLevelAd(button);
    StepFrames(5);
    EXPECT_FLOAT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 2);
    StepSeconds(298);
    EXPECT_FALSE(button->interactable());
    StepSeconds(3);
    EXPECT_TRUE(button->interactable());
    EXPECT_FLOAT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 1);
}

TEST_F(BeforeLevelCoins, OfflineShowsNoConnectionAndLeavesTheButtonDisabled) {
    Application::internetReachable = false;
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
    EXPECT_EQ(adEvents, std::vector<std::string>{"FailedShow:InternalError "}) << "nothing was handed over yet";

    adEvents.clear();
    network->For("Rewarded Coins").show = Show::FailToShow;
    network->MakeReady("Rewarded Coins");
    RewardedAd::ShowRewardedCoinsAd();
    StepFrames(5);
    EXPECT_EQ(adEvents, (std::vector<std::string>{"Show:Undefined Rewarded Coins",
                                                  "FailedShow:InternalError Rewarded Coins"}));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Popups(), 0);
}

TEST_F(RewardedAds, ASecondControllerRemovesItsObjectAndTheFirstStaysInCharge) {
    SceneObject& second = SceneObject::Create("Rewarded Ad 2");
    second.AddComponent<RewardedAd>();
    Ref<SceneObject> again = &second;
    StepFrames(1);
    EXPECT_EQ(RewardedAd::Instance, ad);
    EXPECT_FALSE(again);
    EXPECT_EQ(network->loads("Before Level Coins"), 1) << "the first controller preloads the offer's video";
}

}  // namespace
}  // namespace wl::test
