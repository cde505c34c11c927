// Every run of a session is recorded as it is played, and its record alone
// plays the run again in a fresh game, frame for frame: whatever ran before
// it in the session, whatever the frame times were.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "game/replay/RunReplay.h"
#include "game/run/GameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/PilotedSession.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

struct RecordedRun {
    std::string file;
    std::vector<std::uint32_t> states;  // the state after each of its frames
};

// A piloted session with noisy frame times; every run it recorded.
std::vector<RecordedRun> PlaySession(std::uint32_t seed, int frames) {
    std::vector<RecordedRun> runs;
    std::vector<std::uint32_t> states;
    std::string finished;
    const auto keep = [&] {
        if (finished.empty()) return;
        runs.push_back({std::move(finished), std::move(states)});
        finished.clear();
        states.clear();
    };
    std::uint32_t noise = seed * 2654435761u + 1;
    bool hooked = false;
    PlayPilotedSession(seed, frames, [&](HeadlessPlatform& platform) {
        if (!hooked) RunReplay::onRecorded = [&](const std::string& file, const RunRecord&) { finished = file; };
        hooked = true;
        noise = noise * 1664525u + 1013904223u;
        // Between 90 and 24 frames a second, and now and then a stall.
        const double step = (noise >> 28) == 0 ? 0.25 : 1.0 / 90 + (noise >> 8) % 30000 * 1e-6;
        platform.clock().SetStep(step);
        const std::uint32_t before = RunReplay::frame();
        platform.engine().Step();
        if (RunReplay::frame() != before) states.push_back(RunReplay::StateHash());
        keep();
    });
    // A run under way at quit is recorded up to there.
    keep();
    return runs;
}

// Plays a record in a fresh game; the state after each frame, or the reason it could not.
std::vector<std::uint32_t> Replay(const std::string& file, std::string* error, RunResult* result) {
    Statics::ResetAll();
    TempFolder data;
    Application::SetDataDir(data.path());
    std::vector<std::uint32_t> states;
    const auto record = DecodeRunRecord(file, error);
    if (!record) return states;
    if (!RegisterGame(GameOptions{}).empty()) return *error = "the game did not register", states;
    {
        auto platform = std::make_unique<HeadlessPlatform>();
        StartGame(GameOptions{});
        for (int i = 0; i < 120; ++i) platform->engine().Step();
        if (!GameManager::Instance) return *error = "no game scene", states;
        RunReplay::source = &*record;
        GameManager::Instance->FirstStart();
        for (const RunFrame& f : record->frames) {
            // Whole float steps add to the clock's double exactly: the engine sees the step again.
            platform->clock().SetStep(static_cast<double>(f.step));
            platform->engine().Step();
            states.push_back(RunReplay::StateHash());
        }
        *result = GameManager::RunResultNow();
        platform->engine().ApplicationQuit();
    }
    Statics::ResetAll();
    return states;
}

// Forty seeds pass as twenty do, in twice the time.
constexpr std::uint32_t SEEDS = 20;

TEST(RunDeterminism, EveryRecordedRunPlaysAgainFrameForFrameFromItsRecordAlone) {
    std::size_t played = 0, continued = 0;
    for (std::uint32_t seed = 1; seed <= SEEDS; ++seed) {
        const std::vector<RecordedRun> runs = PlaySession(seed, 80 * 60);
        ASSERT_FALSE(runs.empty()) << "seed " << seed << ": the pilot plays a run";
        played += runs.size();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            std::string error;
            RunResult result;
            const std::vector<std::uint32_t> states = Replay(runs[r].file, &error, &result);
            ASSERT_TRUE(error.empty()) << error;
            const auto record = DecodeRunRecord(runs[r].file, nullptr);
            for (const RunFrame& f : record->frames) continued += f.input.resumed;
            ASSERT_EQ(states.size(), runs[r].states.size()) << "seed " << seed << " run " << r;
            for (std::size_t i = 0; i < states.size(); ++i)
                ASSERT_EQ(states[i], runs[r].states[i]) << "seed " << seed << " run " << r << " frame " << i << " of " << states.size();
            EXPECT_TRUE(result == record->result) << "seed " << seed << " run " << r << ": score " << result.score << "/"
                                                  << record->result.score << " meters " << result.meters << "/"
                                                  << record->result.meters;
        }
    }
    // The runs after the first start from what the one before left, and most
    // go on after a continue: both ways into a stretch of run are covered.
    EXPECT_GT(played, static_cast<std::size_t>(SEEDS));
    EXPECT_GT(continued, 0u);
}

}  // namespace
}  // namespace wl::test
