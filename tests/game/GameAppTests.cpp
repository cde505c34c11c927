#include <gtest/gtest.h>
#include <cmath>
#include <glm/geometric.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/Statics.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Application.h"
#include "engine/math/Random.h"
#include "engine/render/RenderModel.h"
#include "engine/physics/BoxCollider.h"
#include "game/Autopilot.h"
#include "game/GameApp.h"
#include "game/hazards/EnemySpawner.h"
#include "game/run/GameManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyManager.h"
#include "game/hazards/ScoreText.h"
#include "game/player/Player.h"
#include "game/player/PlayerBoat.h"
#include "game/run/RunStats.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/ReviewManager.h"
#include "game/ui/MainMenu.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

// The pilot plays the headless game through the app's entry points, the way
// `--headless --autoplay --seconds 600 --seed 1 --summary` does. Runs are
// timed from their start (the menu's or play again's) to their game over.
class PilotSession : public HeadlessGame {
protected:
    RunTotals Play(std::uint32_t seed, float seconds) {
        Random::InitState(seed);
        GameOptions options;
        options.autoplay = true;
        options.seed = seed;
        const auto errors = RegisterGame(options);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        StartGame(options);
        auto loaded = SceneManager::sceneLoaded.Connect([&](Scene scene, LoadSceneMode) {
            if (scene.name() == "Main") ++mainLoads;
            if (scene.name() == "Menu") ++menuLoads;
        });
        const RunTotals& totals = SummaryCounters();
        RunTotals seen;
        int lastRunLoad = 0;  // the load of Main the last run started in
        float runStart = 0;
        for (int i = 0; i < static_cast<int>(seconds / step()); ++i) {
            StepFrames(1);
            if (totals.runs != seen.runs) {
                if (mainLoads == lastRunLoad) ++playedAgain;
                lastRunLoad = mainLoads;
                runStart = Time::time;
            }
            if (totals.gameovers != seen.gameovers) runSeconds.push_back(Time::time - runStart);
            seen = totals;
        }
        return totals;
    }
    std::vector<float> runSeconds;  // of the runs that reached their game over
    int mainLoads = 0;
    int menuLoads = 0;
    int playedAgain = 0;
};

TEST_F(PilotSession, PlaysSeveralCompleteRunsOfAMinuteOrTwoEachWithItsContinueAndGameOver) {
    const RunTotals t = Play(1, 600);
    std::printf("summary: runs=%lld continues=%lld gameovers=%lld meters=%lld score=%lld coins=%lld\n",
                (long long)t.runs, (long long)t.continues, (long long)t.gameovers, (long long)t.meters,
                (long long)t.bestScore, (long long)t.coins);
    // The run flow: one continue per run, then its game over; nothing abandons
    // a run, so only the last one may still be under way.
    EXPECT_GE(t.continues, t.gameovers) << "every game over follows the run's continue";
    EXPECT_LE(t.continues, t.runs);
    EXPECT_GE(t.runs, t.gameovers);
    EXPECT_LE(t.runs, t.gameovers + 1);
    EXPECT_GT(t.meters, 0);
    EXPECT_GT(t.coins, 0) << "the pilot weaves to coins";
    EXPECT_GT(t.bestScore, 0);
    EXPECT_GT(RenderModel::lastFrame().meshes, 0);

    // After every game over but perhaps the last the pilot leaves the tally,
    // one way and then the other: each way from its second choice on.
    EXPECT_EQ(menuLoads, mainLoads) << "the menu comes back with each load of Main";
    const int toMenu = mainLoads - 1;
    const int choices = toMenu + playedAgain;
    EXPECT_GE(choices, t.gameovers - 1);
    EXPECT_LE(choices, t.gameovers);
    EXPECT_LE(std::abs(toMenu - playedAgain), 1) << toMenu << " to the menu, " << playedAgain << " played again";

    // A new player's first runs last a minute or two, and the pilot plays like
    // one: far longer than a boat left alone lasts (10 to 30 s: its
    // invulnerability and the first hazards), yet its runs end, several in ten
    // minutes.
    ASSERT_EQ(runSeconds.size(), static_cast<std::size_t>(t.gameovers));
    ASSERT_GE(t.gameovers, 2) << "the pilot's runs end";
    float played = 0;
    for (float s : runSeconds) played += s;
    const float perRun = played / static_cast<float>(runSeconds.size());
    std::printf("seconds per run: %.0f\n", perRun);
    EXPECT_GE(perRun, 40.0f);
    EXPECT_LE(perRun, 240.0f);
}

// A whole process's worth of game: fresh class-wide state and a fresh engine.
RunTotals FreshSession(std::uint32_t seed, float seconds) {
    Statics::ResetAll();
    TempFolder data;
    Application::SetDataDir(data.path());
    Random::InitState(seed);
    RunTotals totals;
    {
        HeadlessPlatform platform;
        GameOptions options;
        options.autoplay = true;
        options.seed = seed;
        EXPECT_TRUE(RegisterGame(options).empty());
        StartGame(options);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) platform.engine().Step();
        totals = SummaryCounters();
    }
    Statics::ResetAll();
    return totals;
}

// Object slots are handed out again in freed order for the life of a process,
// and contacts of one physics step are dispatched in slot order; so a second
// session in the same process may meet the same contacts in another order.
// Each session gets a process of its own, as each real one does.
RunTotals FreshProcessSession(std::uint32_t seed, float seconds) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const RunTotals t = FreshSession(seed, seconds);
        const bool sent = write(fds[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    RunTotals t{};
    const bool got = read(fds[0], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session's process failed";
    return t;
}

TEST(SummaryLine, NamesEachTotalAndTheMillisecondsPerFrame) {
    const RunTotals t{1, 2, 3, 4000000000000, 5, -6};
    struct Case {
        long frames;
        double milliseconds;
        const char* tail;
    } cases[] = {
        {8, 11.0, "frames=8 ms_per_frame=1.4\n"},
        {0, 11.0, "frames=0 ms_per_frame=0.0\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SummaryLine(t, c.frames, c.milliseconds),
                  std::string("summary: runs=1 continues=2 gameovers=3 meters=4000000000000 score=5 coins=-6 ") + c.tail);
    }
}

TEST(PilotDeterminism, TheSameSeedPlaysTheSameSession) {
    const RunTotals first = FreshProcessSession(7, 120);
    const RunTotals second = FreshProcessSession(7, 120);
    EXPECT_GT(first.runs, 0);
    EXPECT_EQ(first, second);
}


// The shipped game, booted as the app does, with a run started from the
// menu's start button.
class ShippedGame : public HeadlessGame {
protected:
    void Boot(bool autoplay = false) {
        GameOptions options;
        options.autoplay = autoplay;
        const auto errors = RegisterGame(options);
        ASSERT_TRUE(errors.empty()) << errors.front();
        StartGame(options);
        ASSERT_TRUE(StepUntil([] { return GameManager::Instance != nullptr; }, 10));
    }
    GameManager& StartRun() {
        EXPECT_TRUE(StepUntil([] {
            MainMenu* menu = FindObjectOfType<MainMenu>();
            return MainMenu::ready && menu && !menu->starting() && menu->startButton;
        }));
        FindObjectOfType<MainMenu>()->startButton->Press();
        EXPECT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }));
        return *GameManager::Instance;
    }
    // Loads "Main" again the way the back button does, and waits for it.
    void ReloadMain() {
        Ref<GameManager> old = GameManager::Instance;
        old->LoadMenu();
        ASSERT_TRUE(StepUntil([&] { return !old && GameManager::Instance; }, 600));
    }
};

TEST_F(ShippedGame, TheScoreIsWrittenAtTheGameOverOnlySoARunLeftForTheMenuScoresNothing) {
    Boot();
    GameManager& gm = StartRun();
    StepSeconds(6);
    ASSERT_TRUE(gm.playing);
    ASSERT_GT(GameManager::meters, 3);
    EXPECT_EQ(GameManager::score, 0) << "the run's score waits for its game over";
    Text* shown = FindObjectOfType<ScoreText>()->GetComponent<Text>();
    const int live = std::stoi(shown->text());
    EXPECT_GT(live, 0) << "the text under the distance counts live";
    EXPECT_NEAR(live, GameManager::ScoreOf(GameManager::meters, GameManager::coinsThisRun), 3);

    const auto meters = static_cast<std::int64_t>(GameManager::meters);
    gm.ReturnToMenu();
    EXPECT_EQ(LeaderboardManager::lastReportedScore, 0);
    EXPECT_EQ(RunStats::totals.bestScore, 0) << "the session's best counts finished runs only";
    EXPECT_EQ(RunStats::totals.meters, meters) << "the left run's distance still counts";
}

TEST_F(ShippedGame, EachLoadOfMainClearsTheRunsCoinsAndFromTheThirdOnAsksForAReview) {
    Boot();
    struct Load { int requests; };
    const Load loads[] = {{0}, {0}, {1}, {2}};  // after the first load, the second, ...
    for (std::size_t i = 0; i < std::size(loads); ++i) {
        if (i > 0) ReloadMain();
        EXPECT_EQ(GameManager::coinsThisRun, 0) << "load " << i + 1;
        EXPECT_EQ(ReviewManager::requests, loads[i].requests) << "load " << i + 1;
        GameManager::coinsThisRun = 9;  // the last run's coins, shown on its tally
    }
}

TEST_F(ShippedGame, TheBoatIsAlwaysSeenFromAboveThroughASteeredRun) {
    Random::InitState(1);
    Boot(/*autoplay=*/true);
    float worstDeck = 1, widestTurn = 0;
    int framesWithABoat = 0;
    for (int i = 0; i < 90 * 60; ++i) {
        StepFrames(1);
        Player* boat = Player::Instance;
        if (!boat || boat->dead) continue;
        SceneObject* model = boat->GetComponent<PlayerBoat>()->current.get();
        if (!model) continue;
        // The boat models face up the screen (+y) with their decks to the camera (-z).
        const Quaternion r = model->transform().rotation();
        worstDeck = std::min(worstDeck, glm::dot(r * Vector3(0, 0, -1), Vector3(0, 0, -1)));
        widestTurn = std::max(widestTurn, std::abs((r * Vector3(0, 1, 0)).x));
        ++framesWithABoat;
    }
    EXPECT_GT(framesWithABoat, 60 * 60);
    EXPECT_GT(widestTurn, 0.2f) << "the pilot steered, and the bow swung towards its targets";
    EXPECT_GT(worstDeck, 0.9999f) << "the deck always faces the camera: the boat turns on the water only";
}

TEST_F(ShippedGame, TheSummaryCountsTheWalletsCoinGainAndTheDistanceOfARunStillUnderWay) {
    Random::InitState(3);
    Boot(/*autoplay=*/true);
    ASSERT_EQ(EconomyManager::GetBalance(EconomyManager::CURRENCY_COINS), 0);
    // A run under way after a finished one, with coins of its own.
    ASSERT_TRUE(StepUntil(
        [] {
            return RunStats::totals.gameovers >= 1 && GameManager::Instance && GameManager::Instance->playing &&
                   GameManager::coinsThisRun > 0 && GameManager::meters > 5;
        },
        400 * 60));
    const std::int64_t finished = RunStats::totals.meters;
    const auto underWay = static_cast<std::int64_t>(GameManager::meters);
    engine().ApplicationQuit();
    const RunTotals& t = SummaryCounters();
    EXPECT_EQ(t.meters, finished + underWay);
    EXPECT_EQ(t.coins, EconomyManager::GetBalance(EconomyManager::CURRENCY_COINS)) << "what the wallet gained";
}

// The pilot's judgement, on a still picture of the water.
class PilotJudgement : public HeadlessGame {
protected:
    PilotJudgement() {
        GameManager::screenEdges = {10, -30, 10, -10};
        spawner = &SceneObject::Create("Enemy Spawner").AddComponent<EnemySpawner>();
    }
    void Rock(float x, float y, float width = 2) {
        SceneObject& o = SceneObject::Create("Rock", &spawner->transform());
        o.transform().SetPosition({x, y, 0});
        o.AddComponent<BoxCollider>(Vector3(width, 2, 2)).isTrigger = true;
    }
    EnemySpawner* spawner = nullptr;
    Autopilot pilot;
    static constexpr float BOAT_Y = -10, SPEED = 10;
};

TEST_F(PilotJudgement, LeavesALaneWithARockAheadAndKeepsAClearOne) {
    Rock(0, BOAT_Y + 12);
    const Autopilot::Lane lane = pilot.ChooseLane(0, BOAT_Y, SPEED);
    EXPECT_GT(std::abs(lane.x), 1.5f);
    EXPECT_EQ(lane.danger, 0);
    EXPECT_GT(pilot.Danger(0, 0, BOAT_Y, SPEED), 0) << "staying put is dangerous";
    EXPECT_EQ(pilot.Danger(6, 6, BOAT_Y, SPEED), 0) << "a lane far from the rock is clear";
}

TEST_F(PilotJudgement, DoesNotCutAcrossARockThatIsPassingBeside) {
    Rock(3, BOAT_Y + 0.5f);
    EXPECT_GT(pilot.Danger(6, 0, BOAT_Y, SPEED), 0) << "the way to x = 6 crosses the rock";
    EXPECT_EQ(pilot.Danger(-4, 0, BOAT_Y, SPEED), 0) << "the other way is open";
    EXPECT_LT(pilot.ChooseLane(0, BOAT_Y, SPEED).x, 1.5f);
}

TEST_F(PilotJudgement, RocksFarAheadOrBehindAreNoDanger) {
    Rock(0, BOAT_Y + SPEED * Autopilot::LOOKAHEAD + 5);
    Rock(0, BOAT_Y - 6);
    EXPECT_EQ(pilot.Danger(0, 0, BOAT_Y, SPEED), 0);
}

}  // namespace
}  // namespace wl::test
