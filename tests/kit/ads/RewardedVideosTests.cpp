/*
 * Runs rewarded videos through the static RewardedVideos front with two networks behind it: a
 * scripted one with outcomes set by the test, and one that shows a sponsor card with a countdown.
 * A video is loaded or made ready, shown once, and then reported through one of the outcome
 * events. Outcomes arrive on a later frame, not inside the call, so the tests step frames before
 * they look. The base fixture turns the events into strings, and comparing the whole list also
 * catches repeated or unexpected ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/ads/RewardedVideos.h"
#include "kit/ads/ScriptedAdNetwork.h"
#include "kit/ads/SponsorCardNetwork.h"
#include "tests/support/HeadlessGame.h"

namespace wl::ads {
namespace {

// Records every outcome event as "kind:detail".
class AdsTest : public test::HeadlessGame {
protected:
    AdsTest() {
        RewardedVideos::Install(engine());
        RewardedVideos::RewardedAdCompleted.Add(
            Delegate<AdNetwork&, const AdPlacement&>::FromCallable([this](AdNetwork&, const AdPlacement& p) {
                seen.push_back("completed:" + p.name);
            }));
        RewardedVideos::RewardedAdSkipped.Add(
            Delegate<AdNetwork&, const AdPlacement&>::FromCallable([this](AdNetwork&, const AdPlacement& p) {
                seen.push_back("skipped:" + p.name);
            }));
        RewardedVideos::RewardedAdFailedToLoad.Add(
            Delegate<AdNetwork&, const AdError&>::FromCallable([this](AdNetwork&, const AdError& e) {
                // The failure events carry an error and no placement, so the message is recorded
                // in place of the name.
                seen.push_back("load failed:" + e.message);
            }));
        RewardedVideos::RewardedAdFailedToShow.Add(
            Delegate<AdNetwork&, const AdError&>::FromCallable([this](AdNetwork&, const AdError& e) {
                seen.push_back("show failed:" + e.message);
            }));
    }

    std::vector<std::string> seen;
};

class ScriptedTest : public AdsTest {
protected:
    ScriptedTest() {
        auto n = std::make_unique<ScriptedAdNetwork>();
        // Ownership moves to RewardedVideos below. The plain pointer is kept to steer the network
        // and is good as long as no other network is set.
        network = n.get();
        RewardedVideos::SetNetwork(std::move(n));
    }
    ScriptedAdNetwork* network;
};

TEST_F(ScriptedTest, EachScriptedOutcomeRaisesItsOwnEventOnceOnTheNextFrame) {
    using R = ScriptedAdNetwork::ShowResult;
    struct Case {
        R show;
        std::string expected;
    };
    for (const Case& c : {Case{R::Complete, "completed:Gems"}, Case{R::Skip, "skipped:Gems"},
                          Case{R::FailToShow, "show failed:scripted show failure"}}) {
        // Emptied for each case, so the comparison below sees this outcome alone.
        seen.clear();
        network->For("Gems").show = c.show;
        network->MakeReady("Gems");
        RewardedVideos::ShowRewardedVideo({"Gems"});
        EXPECT_TRUE(seen.empty()) << "outcomes wait for the frame, never arrive inside Show";
        // One frame would be enough for the outcome; the further two would reveal a second one.
        StepFrames(3);
        EXPECT_EQ(seen, std::vector<std::string>{c.expected});
        EXPECT_FALSE(RewardedVideos::IsRewardedVideoReady({"Gems"})) << "a shown video is used up";
    }
}

TEST_F(ScriptedTest, LoadingTakesItsTimeAndCanFail) {
    network->For("Coins").loadSeconds = 1;
    network->For("Broken").loadError = "no fill";
    RewardedVideos::LoadRewardedVideo({"Coins"});
    RewardedVideos::LoadRewardedVideo({"Broken"});
    // Coins needs 1 s: at 0.8 s it is not ready, at 1.2 s it is. A successful load leaves no entry
    // in the list, so the failure of Broken stands alone.
    StepSeconds(0.8f);
    EXPECT_FALSE(RewardedVideos::IsRewardedVideoReady({"Coins"}));
    StepSeconds(0.4f);
    EXPECT_TRUE(RewardedVideos::IsRewardedVideoReady({"Coins"}));
    EXPECT_FALSE(RewardedVideos::IsRewardedVideoReady({"Broken"}));
    EXPECT_EQ(seen, std::vector<std::string>{"load failed:no fill"});
}

TEST_F(ScriptedTest, AHandlerCanDetachItselfAndShowAgainFromItsOwnEvent) {
    int rewards = 0;
    // Declared empty and assigned afterwards, because the callable refers to this very variable in
    // order to remove itself.
    Delegate<AdNetwork&, const AdPlacement&> once;
    once = Delegate<AdNetwork&, const AdPlacement&>::FromCallable([&](AdNetwork&, const AdPlacement& p) {
        ++rewards;
        // Detached before the next show, so the second completion does not come back here and
        // start a third. The first video is used up, which is why the placement is made ready
        // again.
        RewardedVideos::RewardedAdCompleted.Remove(once);
        network->MakeReady(p.name);
        RewardedVideos::ShowRewardedVideo(p);
    });
    RewardedVideos::RewardedAdCompleted.Add(once);
    network->MakeReady("Coins");
    RewardedVideos::ShowRewardedVideo({"Coins"});
    // Room for both outcomes, each arriving on a frame after its show. The fixture's own handler
    // stays attached and records the two of them, while this one counted a single reward.
    StepFrames(5);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"completed:Coins", "completed:Coins"}));
}

TEST_F(ScriptedTest, StartUpReportsEachAdapterOnTheNextFrame) {
    network->adapterState = AdapterState::NotReady;
    RewardedVideos::AdapterStates states;
    RewardedVideos::InitializeNetwork([&](const RewardedVideos::AdapterStates& s) { states = s; });
    // The callback has not run inside the call; it fills the states on the next frame.
    EXPECT_TRUE(states.empty());
    StepFrames(1);
    EXPECT_EQ(states, (RewardedVideos::AdapterStates{{"Scripted", AdapterState::NotReady}}));
}

class SponsorCardTest : public AdsTest {
protected:
    SponsorCardTest() {
        auto n = std::make_unique<SponsorCardNetwork>();
        network = n.get();
        RewardedVideos::SetNetwork(std::move(n));
    }
    void LoadAndShow(const std::string& name) {
        RewardedVideos::LoadRewardedVideo({name});
        // Waits up to 120 frames, 2 s, for the load. A failed ASSERT leaves just this helper, and
        // the calling test goes on.
        ASSERT_TRUE(StepUntil([&] { return RewardedVideos::IsRewardedVideoReady({name}); }, 120));
        RewardedVideos::ShowRewardedVideo({name});
        // The card is looked for one frame after the show.
        StepFrames(1);
        ASSERT_NE(network->card(), nullptr);
    }
    SponsorCardNetwork* network;
};

TEST_F(SponsorCardTest, ACardCountsDownFiveSecondsThenCompletesOnce) {
    LoadAndShow("Rewarded Coins");
    EXPECT_EQ(network->card()->countdown->text(), "Reward in 5");
    StepSeconds(2.5f);
    // The rest is rounded up: after 2.5 s there are 2.5 s left, shown as 3.
    EXPECT_EQ(network->card()->countdown->text(), "Reward in 3");
    EXPECT_TRUE(seen.empty());
    // Brings the total to 5.1 s, just past the countdown. The extra second further down checks
    // that nothing is reported again.
    StepSeconds(2.6f);
    EXPECT_EQ(seen, std::vector<std::string>{"completed:Rewarded Coins"});
    EXPECT_EQ(network->card(), nullptr) << "the card goes away with its outcome";
    StepSeconds(1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(SponsorCardTest, TheSkipControlEndsTheCardAtOnceWithoutTheReward) {
    LoadAndShow("Rewarded Gems");
    StepSeconds(1);
    // Pressed after 1 s, with about four still to count, so the outcome can only come from the
    // button.
    network->card()->skipButton->Press();
    StepFrames(2);
    EXPECT_EQ(seen, std::vector<std::string>{"skipped:Rewarded Gems"});
    EXPECT_EQ(network->card(), nullptr);
}

TEST_F(SponsorCardTest, ShowingWithoutAVideoOrOverAnotherCardFailsToShow) {
    RewardedVideos::ShowRewardedVideo({"Rewarded Gems"});
    StepFrames(1);
    ASSERT_EQ(seen, std::vector<std::string>{"show failed:No video loaded for Rewarded Gems"});
    seen.clear();
    // Started before the other card goes up, so that a second video is ready while the first is on
    // screen.
    RewardedVideos::LoadRewardedVideo({"Continue"});
    LoadAndShow("Rewarded Coins");
    // The limit of 2 s is shorter than the card's 5 s, so the first card is still up when the
    // second show is tried.
    ASSERT_TRUE(StepUntil([&] { return RewardedVideos::IsRewardedVideoReady({"Continue"}); }, 120));
    RewardedVideos::ShowRewardedVideo({"Continue"});
    StepFrames(1);
    // The refusal is the sole entry: the card on screen was neither completed nor skipped by it.
    EXPECT_EQ(seen, std::vector<std::string>{"show failed:Another video is on screen"});
}

TEST_F(SponsorCardTest, LoadsFailOfflineAndWhenNoSponsorIsFound) {
    Application::internetReachable = false;
    RewardedVideos::LoadRewardedVideo({"Rewarded Coins"});
    StepSeconds(1);
    EXPECT_EQ(seen, std::vector<std::string>{"load failed:No internet connection"});
    // Back online before the second load, which would otherwise fail for the first reason again.
    Application::internetReachable = true;
    // A chance of 1 makes the load fail for certain and takes the randomness out of the test.
    network->loadFailureChance = 1;
    seen.clear();
    RewardedVideos::LoadRewardedVideo({"Rewarded Coins"});
    StepSeconds(1);
    EXPECT_EQ(seen, std::vector<std::string>{"load failed:No sponsor available for Rewarded Coins"});
    EXPECT_FALSE(RewardedVideos::IsRewardedVideoReady({"Rewarded Coins"}));
}

}  // namespace
}  // namespace wl::ads
