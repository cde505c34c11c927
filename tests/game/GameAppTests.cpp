#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(PilotDeterminism, TheSameSeedPlaysTheSameSession) {
    const RunTotals first = FreshProcessSession(7, 120);
    const RunTotals second = FreshProcessSession(7, 120);
    EXPECT_GT(first.runs, 0);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace wl::test
