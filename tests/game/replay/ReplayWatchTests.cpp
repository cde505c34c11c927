// Watching a record in the game scene: paused frames and sped-up frames
// play the run the record holds, frame for frame, and the watcher's keys
// do what they say.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/storage/Application.h"
#include "engine/ui/Button.h"
#include "game/GameApp.h"
#include "game/replay/ReplayWatch.h"
#include "game/run/RunStats.h"
#include "game/replay/RunReplay.h"
#include "game/run/GameManager.h"
#include "game/ui/MainMenu.h"
#include "tests/support/HeadlessGame.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/PilotedSession.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

struct Played {
    std::string file;
    std::vector<std::uint32_t> states;  // after each frame of the run
};

// The first run a piloted session finishes.
Played FirstRun(std::uint32_t seed) {
    Played run;
    std::vector<std::uint32_t> states;
    bool hooked = false;
    PlayPilotedSession(seed, 90 * 60, [&](HeadlessPlatform& platform) {
        if (!run.file.empty()) return;
        if (!hooked)
            RunReplay::onRecorded = [&](const std::string& file, const RunRecord&) {
                if (run.file.empty()) run = {file, states};
            };
        hooked = true;
        const std::uint32_t before = RunReplay::frame();
        platform.engine().Step();
        if (RunReplay::frame() != before) states.push_back(RunReplay::StateHash());
        // The frame that ends the run records it before its state is taken.
        if (!run.file.empty() && run.states.size() + 1 == states.size()) run.states = states;
    });
    return run;
}

// A fresh game watching `record`.
class Watching : public ::testing::Test {
protected:
    void SetUp() override {
        played_ = FirstRun(7);
        ASSERT_FALSE(played_.file.empty()) << "the pilot finishes a run";
        record_ = *DecodeRunRecord(played_.file, nullptr);
        ASSERT_EQ(record_.frames.size(), played_.states.size());
        Statics::ResetAll();
        Application::SetDataDir(data_.path());
        ASSERT_TRUE(RegisterGame(GameOptions{}).empty());
        platform_ = std::make_unique<HeadlessPlatform>();
        StartGame(GameOptions{});
        watch_ = std::make_unique<ReplayWatch>(record_);
        ASSERT_TRUE(watch_->Begin(platform_->engine()));
    }
    void TearDown() override {
        watch_.reset();
        if (platform_) platform_->engine().ApplicationQuit();
        platform_.reset();
        Statics::ResetAll();
    }
    // One frame on the screen; the record's frames it played.
    std::uint32_t Show() {
        const std::uint32_t before = watch_->played();
        watch_->ShowFrame(platform_->engine(), platform_->clock());
        return watch_->played() - before;
    }
    // The game is where the record's run was after the frames played so far.
    ::testing::AssertionResult AsPlayed() const {
        const std::uint32_t n = watch_->played();
        if (n == 0) return ::testing::AssertionSuccess();
        if (RunReplay::StateHash() == played_.states[n - 1]) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the run goes another way by frame " << n - 1;
    }

    TempFolder data_;
    Played played_;
    RunRecord record_;
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<ReplayWatch> watch_;
};

TEST_F(Watching, PausedAndSpedUpTheRunGoesAsItWasPlayedToItsResult) {
    ASSERT_GT(record_.frames.size(), 400u) << "a run long enough to try each speed";
    struct Stretch {
        KeyCode key;          // pressed before the stretch
        int frames;           // frames on the screen
        std::uint32_t each;   // record frames each of them plays
        const char* badge;    // what the badge on the screen says of it
    };
    const std::vector<Stretch> script = {
        {KeyCode::None, 30, 1, "Watching \u00d71"},   {KeyCode::P, 20, 0, "Watching paused"},
        {KeyCode::Alpha4, 20, 0, "Watching paused"},  {KeyCode::Space, 20, 4, "Watching \u00d74"},
        {KeyCode::Alpha2, 30, 2, "Watching \u00d72"}, {KeyCode::Alpha3, 10, 2, "Watching \u00d72"},
        {KeyCode::Space, 15, 0, "Watching paused"},   {KeyCode::P, 10, 2, "Watching \u00d72"},
        {KeyCode::Alpha1, 30, 1, "Watching \u00d71"},
    };
    const SceneObject* badge = SceneObject::Find("Badge");
    ASSERT_TRUE(badge && badge->GetComponent<Text>());
    for (const Stretch& s : script) {
        if (s.key != KeyCode::None) watch_->Press(s.key);
        for (int i = 0; i < s.frames; ++i) {
            ASSERT_EQ(Show(), s.each) << "after key " << static_cast<int>(s.key) << ", frame " << i;
            ASSERT_TRUE(AsPlayed());
        }
        EXPECT_EQ(badge->GetComponent<Text>()->text().rfind(s.badge, 0), 0u)
            << badge->GetComponent<Text>()->text() << " after key " << static_cast<int>(s.key);
    }
    EXPECT_FALSE(watch_->left());
    watch_->Press(KeyCode::Alpha4);
    while (!watch_->finished()) {
        Show();
        ASSERT_TRUE(AsPlayed());
    }
    EXPECT_TRUE(GameManager::RunResultNow() == record_.result)
        << "score " << GameManager::RunResultNow().score << ", the record's " << record_.result.score;
    // After its end the game goes on, and the record has nothing more to play.
    EXPECT_EQ(Show(), 0u);
    watch_->Press(KeyCode::Escape);
    EXPECT_TRUE(watch_->left());
}

// The tally's "Watch": the run just played, kept on disk, handed to the
// watcher; where nothing can watch a record the tally offers no "Watch".
class TallyWatch : public HeadlessGame {
protected:
    // The tally after a run that ended, and its "Watch" button.
    Button* Tally() {
        if (!RegisterGame(GameOptions{}).empty()) return nullptr;
        StartGame(GameOptions{});
        if (!StepUntil([] { auto* m = FindObjectOfType<MainMenu>(); return MainMenu::ready && m && m->startButton; }))
            return nullptr;
        FindObjectOfType<MainMenu>()->startButton->Press();
        if (!StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; })) return nullptr;
        GameManager& gm = *GameManager::Instance;
        StepSeconds(2);
        // The first loss offers the continue, the second ends the run.
        gm.Lose();
        if (!StepUntil([&] { return gm.playing; }, 300)) return nullptr;
        StepSeconds(1);
        gm.Lose();
        if (!StepUntil([&] { return gm.losePanel && gm.losePanel->activeInHierarchy(); }, 300)) return nullptr;
        StepSeconds(1);
        for (Button* b : gm.losePanel->GetComponentsInChildren<Button>(true))
            if (b->sceneObject().name == "Watch") return b;
        return nullptr;
    }
};

// Paused just before the frame the continue was granted in, the continue
// waits for the run to go on: a paused frame is no part of the run.
TEST_F(Watching, APauseBeforeTheContinueResumesTheRunOnce) {
    std::size_t resumed = 0;
    while (resumed < record_.frames.size() && !record_.frames[resumed].input.resumed) ++resumed;
    ASSERT_LT(resumed, record_.frames.size()) << "the first run continues once";
    while (watch_->played() < resumed) {
        Show();
        ASSERT_TRUE(AsPlayed());
    }
    watch_->Press(KeyCode::P);
    const int continuesBefore = RunStats::totals.continues;
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Show(), 0u);
    EXPECT_EQ(RunStats::totals.continues, continuesBefore) << "no continue while paused";
    watch_->Press(KeyCode::P);
    watch_->Press(KeyCode::Alpha4);
    while (!watch_->finished()) {
        Show();
        ASSERT_TRUE(AsPlayed());
    }
    EXPECT_TRUE(GameManager::RunResultNow() == record_.result);
}

TEST_F(TallyWatch, WatchHandsOverTheRecordOfTheRunJustPlayed) {
    std::vector<std::filesystem::path> watched;
    RunReplay::watchKept = [&](const std::filesystem::path& p) { return watched.push_back(p), true; };
    Button* watch = Tally();
    ASSERT_TRUE(watch && watch->sceneObject().activeInHierarchy());
    const RunResult ended = GameManager::RunResultNow();
    watch->Press();
    StepFrames(1);
    ASSERT_EQ(watched.size(), 1u);
    std::ifstream in(watched.front(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto record = DecodeRunRecord(bytes, nullptr);
    ASSERT_TRUE(record) << watched.front();
    EXPECT_TRUE(record->result == ended) << "score " << record->result.score << ", the run's " << ended.score;
    EXPECT_TRUE(GameManager::Instance && !GameManager::Instance->playing) << "the tally waits";
}

TEST_F(TallyWatch, NoWatchWhereRecordsCannotBeWatched) {
    Button* watch = Tally();
    ASSERT_TRUE(watch);
    EXPECT_FALSE(watch->sceneObject().activeInHierarchy());
}

}  // namespace
}  // namespace wl::test
