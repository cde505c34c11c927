// The rewarded offers in the shipped scenes, played by taps: whatever a video
// does, the player gets back to the menu, and what lies under a video takes
// no taps meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/InputBackend.h"
#include "engine/render/Screen.h"
#include "engine/storage/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "game/economy/EconomyManager.h"
#include "game/offers/DoubleCoinsReward.h"
#include "game/offers/RewardedAd.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/run/RunStats.h"
#include "game/services/LeaderboardManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenFadeController.h"
#include "kit/ads/RewardedVideos.h"
#include "kit/ads/ScriptedAdNetwork.h"
#include "kit/ads/SponsorCard.h"
#include "kit/ads/SponsorCardNetwork.h"
#include "kit/gameservices/ScriptedGameServices.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

using Show = ads::ScriptedAdNetwork::ShowResult;

class ShippedOffers : public HeadlessGame {
protected:
    ShippedOffers() {
        Screen::SetResolution(1080, 1920);
        auto n = std::make_unique<ads::ScriptedAdNetwork>();
        network = n.get();
        ads::RewardedVideos::SetNetwork(std::move(n));
        EXPECT_TRUE(RegisterGame({}).empty());
        StartGame({});
        EXPECT_TRUE(AtTheMenu());
    }

    // The menu scene is up and ready, under a clear screen.
    bool AtTheMenu() {
        const bool ready = StepUntil([] { return MainMenu::ready && FindObjectOfType<MainMenu>(); }, 600);
        StepSeconds(1);
        return ready && FadeClear();
    }
    static bool FadeClear() {
        const ScreenFadeController* fade = ScreenFadeController::Instance;
        return fade && fade->group->alpha() < 0.01f && !fade->group->blocksRaycasts;
    }

    // The active button called `name`, under an object called `under` when given.
    static Button* Find(const std::string& name, const std::string& under = "") {
        for (Button* b : FindObjectsOfType<Button>()) {
            if (b->sceneObject().name != name) continue;
            const Transform* parent = b->transform().parent();
            if (under.empty() || (parent && parent->sceneObject().name == under)) return b;
        }
        return nullptr;
    }
    // A finger down and up on the middle of the button, as a player taps.
    void Tap(const std::string& name, const std::string& under = "") {
        Button* b = Find(name, under);
        ASSERT_NE(b, nullptr) << name;
        Tap(*b);
    }
    void Tap(Button& b) {
        const Vector2 at = RectTransform::Of(b.sceneObject()).position();
        InputBackend::TouchBegan(0, at);
        StepFrames(1);
        InputBackend::TouchEnded(0, at);
        StepFrames(1);
    }
    // Presses OK on every popup still open.
    void DismissPopups() {
        StepSeconds(0.5f);
        for (PopupComponents* p : FindObjectsOfType<PopupComponents>())
            if (p->confirm && !p->closing) Tap(*p->confirm);
        StepSeconds(0.5f);
    }
    int OpenPopups() {
        int n = 0;
        for (PopupComponents* p : FindObjectsOfType<PopupComponents>()) n += p->closing ? 0 : 1;
        return n;
    }

    // From the menu to a run's game over, the run having picked up `coins`.
    void PlayToGameOver(int coins) {
        Tap("Start");
        ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }, 600));
        GameManager::Instance->usedContinue = true;
        StepSeconds(0.5f);
        ASSERT_NE(Player::Instance, nullptr);
        GameManager::coinsThisRun = coins;
        Player::Instance->_invulnerable = false;
        Player::Instance->Die("Rock");
        // The panel fades in, the tally starts and the offer drops in.
        StepSeconds(4);
    }

    static std::int64_t Coins() { return EconomyManager::GetBalance("coins"); }

    ads::ScriptedAdNetwork* network = nullptr;
};

// Each outcome in turn, in one session, as a player might meet them: the
// store's coins offer from the menu, then the double-coins offer after a
// run, then "Menu" from the tally. "Play again" tapped while the video loads
// must not start a run under it.
TEST_F(ShippedOffers, TheMenuComesBackAfterEveryOfferOutcome) {
    struct Case {
        const char* name;
        float loadSeconds;
        std::optional<std::string> loadError;
        Show show;
        bool offline;
        int taps;
        bool pays;
    };
    const Case cases[] = {
        {"completed", 1, std::nullopt, Show::Complete, false, 1, true},
        {"skipped", 1, std::nullopt, Show::Skip, false, 1, false},
        {"failed to load", 1, "no fill", Show::Complete, false, 1, false},
        {"failed to show", 1, std::nullopt, Show::FailToShow, false, 1, false},
        {"offline", 1, std::nullopt, Show::Complete, true, 1, false},
        {"second tap during the load", 2, std::nullopt, Show::Complete, false, 2, true},
    };
    const int storeAmount = RewardedAd::GetRewardedCoinsAmount();
    ASSERT_GT(storeAmount, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads::ScriptedAdNetwork::Script& script = network->For("Rewarded Coins");
        script.loadSeconds = c.loadSeconds;
        script.loadError = c.loadError;
        script.show = c.show;
        Application::internetReachable = !c.offline;

        // The store's offer, from the menu.
        Tap("Store");
        StepSeconds(1);
        Tap("Free");
        std::int64_t before = Coins();
        for (int i = 0; i < c.taps; ++i) {
            Tap("Watch", "Rewarded Coins");
            StepFrames(1);
        }
        StepSeconds(c.loadSeconds + 1);
        DismissPopups();
        EXPECT_EQ(Coins() - before, c.pays ? storeAmount : 0);
        EXPECT_TRUE(FadeClear());
        Tap("Close", "Store");
        StepSeconds(1);

        // The after-run offer, then the menu.
        PlayToGameOver(40);
        ASSERT_TRUE(DoubleCoinsReward::Instance && DoubleCoinsReward::Instance->shown);
        before = Coins();
        for (int i = 0; i < c.taps; ++i) {
            Tap("Watch Video");
            StepFrames(1);
        }
        if (!c.offline) {
            Tap("Play Again");
            EXPECT_FALSE(GameManager::Instance->playing) << "no run starts under the video";
        }
        StepSeconds(c.loadSeconds + 1);
        DismissPopups();
        EXPECT_EQ(Coins() - before, c.pays ? 40 : 0);
        EXPECT_FALSE(GameManager::Instance->playing);
        EXPECT_TRUE(FadeClear());

        const Ref<GameManager> old = GameManager::Instance;
        Tap("Menu");
        EXPECT_TRUE(StepUntil([&old] { return !old && GameManager::Instance; }, 300))
            << "the game scene reloads";
        EXPECT_TRUE(AtTheMenu());
        EXPECT_EQ(OpenPopups(), 0);
    }
}

TEST_F(ShippedOffers, TheSponsorCardTakesEveryTapAndPaysTheRunsCoins) {
    ads::RewardedVideos::SetNetwork(std::make_unique<ads::SponsorCardNetwork>());
    PlayToGameOver(40);
    const std::int64_t before = Coins();
    const Ref<GameManager> controller = GameManager::Instance;
    Tap("Watch Video");
    StepSeconds(2);
    ASSERT_NE(FindObjectOfType<ads::SponsorCard>(), nullptr);
    Tap("Play Again");
    Tap("Menu");
    EXPECT_FALSE(GameManager::Instance->playing);
    StepSeconds(5);
    EXPECT_EQ(FindObjectOfType<ads::SponsorCard>(), nullptr);
    EXPECT_TRUE(controller) << "no scene load under the card";
    EXPECT_EQ(Coins() - before, 40);
    Tap("Play Again");
    EXPECT_TRUE(GameManager::Instance->playing);
}

TEST_F(ShippedOffers, MenuThenDoubleCoinsInsideTheFadeStillGoesToTheMenu) {
    PlayToGameOver(25);
    const std::int64_t before = Coins();
    const Ref<GameManager> old = GameManager::Instance;
    Tap("Menu");
    StepFrames(2);
    // The tap lands where the button is, whatever covers it by now.
    DoubleCoinsReward::Instance->OnClick();
    EXPECT_TRUE(StepUntil([&old] { return !old && GameManager::Instance; }, 300));
    EXPECT_TRUE(AtTheMenu());
    StepSeconds(3);
    EXPECT_EQ(Coins(), before) << "the offer was not taken: the scene was already going";
    EXPECT_EQ(network->shows("Rewarded Coins"), 0);
}

TEST_F(ShippedOffers, ASceneLoadWithAFadeThatHasNoOverlayLoadsAtOnce) {
    ScreenFadeController::Instance->group = nullptr;
    const Ref<GameManager> old = GameManager::Instance;
    GameManager::Instance->LoadMenu();
    EXPECT_TRUE(StepUntil([&old] { return !old && GameManager::Instance; }, 5));
}

// Actions that start a run or open a popup happen once, however fast the
// second tap follows the first.
TEST_F(ShippedOffers, DoubleTapsOnPlayAgainAndScoresActOnce) {
    // "Log in" starts a sign-in that stays under way, so no dialog covers the run.
    gameservices::ScriptedGameServices::Install().signInExtraFrames = 1 << 30;
    Tap("Leaderboard");
    StepFrames(1);
    Tap("Leaderboard");
    StepSeconds(1);
    EXPECT_EQ(OpenPopups(), 1);
    // Once answered the prompt is closing, and asking again opens a new one.
    Tap(*FindObjectOfType<PopupComponents>()->confirm);
    if (LeaderboardManager::current) LeaderboardManager::current->ShowLeaderboard();
    StepFrames(1);
    EXPECT_EQ(OpenPopups(), 1);
    DismissPopups();

    PlayToGameOver(3);
    int starts = 0;
    auto counted = GameManager::OnStartGame.Connect([&] { ++starts; });
    const std::int64_t runs = RunStats::totals.runs;
    Tap("Play Again");
    StepFrames(1);
    Tap("Play Again");
    StepSeconds(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(RunStats::totals.runs, runs + 1);
    EXPECT_TRUE(GameManager::Instance->playing);
}

}  // namespace
}  // namespace wl::test
