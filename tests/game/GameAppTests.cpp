#include <gtest/gtest.h>

#include "engine/base/Statics.h"
#include "engine/storage/Application.h"
#include "engine/math/Random.h"
#include "engine/render/RenderModel.h"
#include "game/GameApp.h"
#include "game/hazards/EnemySpawner.h"
#include "game/run/GameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

// The pilot plays the headless game through the app's entry points.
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
        StepSeconds(seconds);
        return SummaryCounters();
    }
};

TEST_F(PilotSession, PlaysSeveralCompleteRunsEachWithItsContinueAndGameOver) {
    const RunTotals t = Play(1, 300);
    std::printf("runs=%lld continues=%lld gameovers=%lld meters=%lld score=%lld coins=%lld\n", (long long)t.runs,
                (long long)t.continues, (long long)t.gameovers, (long long)t.meters, (long long)t.bestScore,
                (long long)t.coins);
    EXPECT_GE(t.gameovers, 2);
    EXPECT_GE(t.continues, t.gameovers) << "every game over follows the run's continue";
    EXPECT_GE(t.runs, t.gameovers);
    EXPECT_LE(t.runs, t.gameovers + 1);
    EXPECT_GT(t.meters, 0);
    EXPECT_GT(t.coins, 0) << "the pilot weaves to coins";
    EXPECT_GT(t.bestScore, 0);
    EXPECT_GT(RenderModel::lastFrame().meshes, 0);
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

TEST(PilotDeterminism, TheSameSeedPlaysTheSameSession) {
    const RunTotals first = FreshSession(7, 120);
    const RunTotals second = FreshSession(7, 120);
    EXPECT_GT(first.runs, 0);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace wl::test
