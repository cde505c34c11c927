/*
 * Runs the whole game against a temporary cloud folder to check that progress survives moving
 * between computers, sync conflicts and sudden death. A computer is a data folder of its own, and
 * Launch plays one session on it from sign-in to quit, so successive launches share nothing but
 * files. The kill test forks real processes instead, and inspects from the parent what they leave
 * on disk. The last fixture works the options menu by simulated taps. In these tests a balance
 * change followed by UpdateBoatDatabase and a few frames is what gets progress saved and uploaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/WallClock.h"
#include "engine/storage/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputBackend.h"
#include "engine/math/Random.h"
#include "engine/render/Screen.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "game/economy/CurrencyText.h"
#include "game/economy/EconomyManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SavedGameManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PopupComponents.h"
#include "kit/economy/Economy.h"
#include "kit/economy/FileDataLayer.h"
#include "kit/economy/StateSerializer.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/SavedGameChooser.h"
#include "kit/gameservices/SavedGameFile.h"
#include "kit/gameservices/SavedGameStore.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Consent.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {
namespace fs = std::filesystem;
using gameservices::GameServices;
using testing::HasSubstr;

// Binary mode keeps the bytes as they are, since results are compared whole. A file that cannot be
// opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text may stand anywhere in the name, which is how ".kept-" finds files that begin with the
// saved game's name. A folder that does not exist gives an empty list, not an exception.
std::vector<std::string> Named(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (const auto& n : TempFolder::Entries(folder))
        if (n.find(prefix) != std::string::npos) out.push_back(n);
    return out;
}

bool Owns(const char* item) { return economy::Economy::inventory().CountOf(item) > 0; }

// The coins the shipped wallet shows.
std::string WalletCoins() {
    for (CurrencyText* t : FindObjectsOfType<CurrencyText>())
        if (t->currencyKey() == "coins") return t->text();
    // No balance prints as this, so a missing wallet text cannot match an expected number.
    return "?";
}

// Both halves are needed: before the sign-in nothing is downloading either, so the second alone
// would be true too early.
bool SignedInAndSynced() { return GameServices::IsInitialized() && !SavedGameManager::downloading(); }

// One launch of the game on one computer: its own data folder, the shared
// cloud folder, signed in as "ana" at start (as `--player ana` does); `play`
// runs once the sign-in's download is done, then the game quits.
void Launch(const fs::path& data, const fs::path& cloud, const std::function<void(Engine&)>& play,
            bool autoplay = false) {
    // Both computers live in one process, so static state has to be wiped before and after each
    // launch. Otherwise a balance could reach the second computer through memory and the test
    // would prove nothing about the cloud.
    Statics::ResetAll();
    Log::SetConsoleEnabled(false);
    // Comes before Prefs::Load and the game's start, so that everything loaded belongs to this
    // computer.
    Application::SetDataDir(data);
    Random::InitState(5);
    {
        HeadlessPlatform platform;
        Prefs::Load();
        GameServices::RunBackgroundJobsInFrames(true);
        GameServices::SetCloudFolderOverride(cloud);
        GameOptions options;
        options.autoplay = autoplay;
        options.seed = 5;
        EXPECT_TRUE(RegisterGame(options).empty());
        StartGame(options);
        EXPECT_TRUE(GameServices::SignInAs("ana"));
        int frames = 0;
        // Steps at least once before asking, and gives up after 600 steps so that a stuck sign-in
        // fails the check below instead of hanging.
        do platform.engine().Step();
        while (!SignedInAndSynced() && ++frames < 600);
        EXPECT_TRUE(SignedInAndSynced());
        // The wallet counts up to what it shows.
        for (int i = 0; i < 150; ++i) platform.engine().Step();
        play(platform.engine());
        // Quitting comes while the platform is still alive, and the preferences are saved after it
        // so that changes made on quitting are included. The closing brace then destroys the
        // platform before the statics are reset.
        platform.engine().ApplicationQuit();
        Prefs::Save();
    }
    Statics::ResetAll();
    Log::SetConsoleEnabled(true);
}

void Steps(Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Step();
}

// The purchase must be fulfilled as soon as it is begun, as no frame runs before the check. The
// frames afterwards give the save and its upload time to happen before the caller goes on or
// quits.
void Buy(Engine& engine, const char* transaction) {
    EXPECT_TRUE(economy::Economy::BeginTransaction(transaction).isFulfilled()) << transaction;
    EconomyManager::UpdateBoatDatabase();
    Steps(engine, 5);
}

class CloudSaveTwoComputers : public ::testing::Test {
protected:
    ~CloudSaveTwoComputers() override { Statics::ResetAll(); }
    // The store is built just to work out the path. The player name must be the one Launch signs
    // in with, while the last pair is a placeholder that does not affect which file is found.
    fs::path CloudFile() const {
        return gameservices::SavedGameStore(cloud.path(), {}, "ana", {"x", "x"})
            .FileOf(SavedGameManager::SAVED_GAME_NAME);
    }
    TempFolder a, b, cloud;
};

TEST_F(CloudSaveTwoComputers, ProgressMadeOnTheFirstIsOnTheSecondAtItsNextSignIn) {
    std::int64_t earned = 0;
    Launch(a.path(), cloud.path(), [&](Engine& e) {
        // An hour's worth of seconds in frames is one minute of play at 60 frames a second, long
        // enough for the autoplay to collect something.
        Steps(e, 60 * 60);
        earned = EconomyManager::GetBalance("coins");
    }, true);
    ASSERT_GT(earned, 0) << "the pilot picks up coins";
    // Starts at a value no balance has, so the comparison fails if the second session's callback
    // does not run.
    std::int64_t onB = -1;
    std::string shown;
    Launch(b.path(), cloud.path(), [&](Engine&) {
        onB = EconomyManager::GetBalance("coins");
        shown = WalletCoins();
    });
    EXPECT_EQ(onB, earned);
    EXPECT_EQ(shown, std::to_string(earned)) << "the wallet shows the downloaded coins";
    // Comparing the files byte for byte covers the whole economy, not just the coins checked
    // above.
    EXPECT_EQ(ReadFile(b.path() / "economy-data"), ReadFile(a.path() / "economy-data"));
}

TEST_F(CloudSaveTwoComputers, PlayingInTurnNeverLosesAPurchase) {
    Launch(a.path(), cloud.path(), [](Engine& e) {
        // The first computer alone is given coins. The second can pay for its rowboat only with
        // what came down from the cloud.
        EconomyManager::AddBalance("coins", 100000);
        Buy(e, "buy-canoe");
    });
    Launch(b.path(), cloud.path(), [](Engine& e) {
        EXPECT_TRUE(Owns("canoe"));
        Buy(e, "buy-rowboat");
    });
    Launch(a.path(), cloud.path(), [](Engine& e) {
        EXPECT_TRUE(Owns("canoe"));
        EXPECT_TRUE(Owns("rowboat")) << "bought on the other computer";
        Buy(e, "buy-sailboat");
    });
    std::int64_t coins = 0;
    Launch(b.path(), cloud.path(), [&](Engine&) {
        EXPECT_TRUE(Owns("canoe"));
        EXPECT_TRUE(Owns("rowboat"));
        EXPECT_TRUE(Owns("sailboat"));
        coins = EconomyManager::GetBalance("coins");
    });
    EXPECT_LT(coins, 100000) << "every purchase was paid for once, on one computer";
}

// Turns on two computers, each session uploading more often than the saved
// game's history is long, and each quit with a pickup the autosave has not
// taken: every session starts where the last one ended, whichever computer
// it was on, and no turn is taken for a conflict.
TEST_F(CloudSaveTwoComputers, TakingTurnsEverySessionStartsWithTheLatestProgressAndNoneConflicts) {
    // Carried from turn to turn outside the launches, as the one record of what the next session
    // has to start with.
    std::int64_t latest = 0;
    const fs::path turns[] = {a.path(), b.path(), a.path(), b.path()};
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        Launch(turns[turn], cloud.path(), [&](Engine& e) {
            EXPECT_EQ(EconomyManager::GetBalance("coins"), latest);
            for (int save = 0; save < 20; ++save) {
                EconomyManager::AddBalance("coins", 1);
                EconomyManager::UpdateBoatDatabase();
                Steps(e, 3);
            }
            // No UpdateBoatDatabase and no frame follows these coins, so they reach the cloud only
            // if quitting saves them.
            EconomyManager::AddBalance("coins", 7);
            latest = EconomyManager::GetBalance("coins");
        });
    }
    // Each computer is opened once more. The second of these launches also shows that a session
    // without any changes does no harm to the progress.
    for (const fs::path& computer : {a.path(), b.path()}) {
        std::int64_t coins = -1;
        Launch(computer, cloud.path(), [&](Engine&) { coins = EconomyManager::GetBalance("coins"); });
        EXPECT_EQ(coins, latest) << computer;
    }
    // Each turn adds 20 single coins and then 7, so four turns make 108.
    EXPECT_EQ(latest, 4 * 27);
    // A settled conflict leaves a file with ".kept-" in its name, as the next test shows, so
    // finding none means no turn was treated as one.
    EXPECT_TRUE(Named(CloudFile().parent_path(), ".kept-").empty());
}

// Both computers saved before the sync tool saw the other's file: it left
// B's as a conflict copy beside A's.
TEST_F(CloudSaveTwoComputers, ASyncToolsConflictCopyEndsWithTheNewerProgressAndKeepsTheOther) {
    Launch(a.path(), cloud.path(), [](Engine& e) {
        EconomyManager::AddBalance("coins", 100);
        EconomyManager::UpdateBoatDatabase();
        Steps(e, 5);
    });
    // Kept in memory now, because the second computer's session is about to overwrite the cloud
    // file.
    const std::string aFile = ReadFile(CloudFile());
    Launch(b.path(), cloud.path(), [](Engine& e) {
        // This session starts from the 100 coins it downloaded, so its file holds 150.
        EconomyManager::AddBalance("coins", 50);
        EconomyManager::UpdateBoatDatabase();
        Steps(e, 5);
    });
    const std::string bFile = ReadFile(CloudFile());
    const fs::path copy = CloudFile().parent_path() /
                          (CloudFile().stem().string() + " (ana's conflicted copy 2026-12-24).wlsave");
    // The two writes set the scene a sync tool would leave: the first computer's version under the
    // real name and the second's beside it. Each stream is a temporary, closed at the end of its
    // statement, so both files are complete before the next launch.
    std::ofstream(copy, std::ios::binary) << bFile;
    std::ofstream(CloudFile(), std::ios::binary) << aFile;

    std::int64_t onA = -1;
    Launch(a.path(), cloud.path(), [&](Engine&) { onA = EconomyManager::GetBalance("coins"); });
    EXPECT_EQ(onA, 150) << "B's progress is the newer";
    std::string error;
    const auto settled = gameservices::SavedGameFile::Decode(ReadFile(CloudFile()), &error);
    ASSERT_TRUE(settled) << error;
    EXPECT_EQ(settled->payload, ReadFile(a.path() / "economy-data"));
    // A's older version is kept beside, whole; the conflict copy is put aside too.
    bool keptA = false;
    // One match among the kept files is enough, and it has to equal the first computer's file byte
    // for byte.
    for (const auto& n : Named(CloudFile().parent_path(), ".kept-")) keptA |= ReadFile(CloudFile().parent_path() / n) == aFile;
    EXPECT_TRUE(keptA);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(Named(a.path(), "economy-data.replaced-").size(), 1u) << "A's local file is kept aside too";
}

// Forked games upload and download over and over (another computer's newer
// copies among them); each is killed at a random moment, as a crash or a
// `kill -9` would. The local economy and the cloud file are whole every time.
TEST(CloudSaveKilled, AKillDuringADownloadOrAnUploadLeavesBothFilesWhole) {
    // These folders outlast the rounds, so each new child starts from whatever the last kill left
    // behind.
    TempFolder data, cloud, other;
    // The fixed seed repeats the same frame counts in each run of the test. The exact instant of
    // the kill still varies, as the child runs on its own.
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> killAfter(30, 400);
    int replacements = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        test::ChildProcess child = test::ChildProcess::Fork([&](int ticks) {
            Statics::ResetAll();
            Log::SetConsoleEnabled(false);
            Application::SetDataDir(data.path());
            Random::InitState(static_cast<std::uint32_t>(round + 1));
            HeadlessPlatform platform;
            Prefs::Load();
            GameServices::SetCloudFolderOverride(cloud.path());
            // _exit leaves at once, without the exit handlers and destructors that the fork copied
            // from the parent. The code also tells a failed registration (3) from a failed tick
            // (2).
            if (!RegisterGame({}).empty()) ::_exit(3);
            StartGame({});
            GameServices::SignInAs("ana");
            // Plays the other computer from inside the child: same cloud folder and player, but a
            // local folder and device identity of its own.
            const gameservices::SavedGameStore laptop(cloud.path(), other.path(), "ana", {"laptop0000000000", "laptop"});
            for (int frame = 0;; ++frame) {
                platform.engine().Step();
                // Saving every third frame keeps uploads going nearly all the time, so a kill at a
                // random frame has a good chance of meeting one.
                if (frame % 3 == 0 && EconomyManager::isInit()) {
                    EconomyManager::AddBalance("coins", 1);
                    EconomyManager::UpdateBoatDatabase();
                }
                // True at frames 20, 60, 100 and so on. The lowest kill count is 30, so even a
                // short round can reach the first of them if the sign-in is done by then.
                if (frame % 40 == 20 && SignedInAndSynced()) {
                    // The other computer's newer progress, then a download of it.
                    auto found = laptop.Open(SavedGameManager::SAVED_GAME_NAME);
                    auto opened = laptop.Settle(SavedGameManager::SAVED_GAME_NAME, found, 0, 0);
                    economy::EconomyState state = economy::EconomyState::Initial(*EconomyManager::catalog);
                    state.balances["coins"] = 100000 + frame;
                    // The time is in milliseconds and lies a minute ahead, so this copy counts as
                    // newer than the game's own saves. Building on the metadata just opened makes
                    // it a successor to the present cloud file.
                    laptop.Write(SavedGameManager::SAVED_GAME_NAME, opened.metadata,
                                 economy::StateSerializer::Serialize(state), 0,
                                 static_cast<std::int64_t>(WallClock::Now() * 1000) + 60000);
                    SavedGameManager::ReadDefaultSavedGame();
                }
                const char tick = 1;
                // One byte a frame down the pipe tells the parent how far the child has come.
                if (::write(ticks, &tick, 1) != 1) ::_exit(2);
            }
        });
        ASSERT_TRUE(child.started());
        const int killAt = killAfter(rng);
        int frames = 0;
        char buffer[64];
        while (frames < killAt) {
            // A read can return up to 64 ticks at once, so the count may pass killAt a little.
            // Zero or less means that the child has closed its end or the read failed.
            const long n = child.Read(buffer, sizeof buffer);
            if (n <= 0) break;
            frames += static_cast<int>(n);
        }
        child.Signal(SIGKILL);
        const int status = child.Reap();
        // A child that ended by itself would have left its files in good order, and the round
        // would have tested nothing. Only death by the signal counts.
        ASSERT_TRUE(test::ChildProcess::KilledBy(status, SIGKILL)) << "the game stopped by itself: " << status;

        std::vector<std::string> problems;
        auto catalog = economy::Catalog::LoadFile(EconomyManager::CatalogPath(), &problems);
        ASSERT_TRUE(catalog);
        std::string error;
        const auto local = AtomicFile::ReadAll(data.path() / "economy-data", &error);
        ASSERT_TRUE(local) << error;
        ASSERT_TRUE(economy::StateSerializer::Deserialize(*local, *catalog, &error)) << "killed after " << frames;
        const fs::path cloudFile =
            gameservices::SavedGameStore(cloud.path(), {}, "ana", {"x", "x"}).FileOf(SavedGameManager::SAVED_GAME_NAME);
        // An early kill can come before the first upload, so the cloud file may be absent. The
        // local file is demanded in every round.
        if (fs::exists(cloudFile)) {
            const auto whole = gameservices::SavedGameFile::Decode(ReadFile(cloudFile), &error);
            ASSERT_TRUE(whole) << error << " (killed after " << frames << " frames)";
            EXPECT_TRUE(economy::StateSerializer::Deserialize(whole->payload, *catalog, &error)) << error;
        }
        // Checked besides the files themselves, since a damaged file could have been put aside and
        // replaced by a good one before the kill.
        EXPECT_TRUE(Named(cloudFile.parent_path(), ".corrupt-").empty());
        EXPECT_TRUE(Named(data.path(), "economy-data.corrupt-").empty());
        // Assigned, not added up: the data folder is kept through the rounds, so the last count is
        // already the total.
        replacements = static_cast<int>(Named(data.path(), "economy-data.replaced-").size());
    }
    EXPECT_GE(replacements, 3) << "downloads replaced the local file before most kills";
}

// The options screen's cloud-save button in the shipped menu.
class CloudSaveOptions : public HeadlessGame {
protected:
    // The cloud folder and the consent are in place before the game starts, so it never runs
    // without them. Events are recorded only once the menu is up, which keeps those of the start
    // out of the list.
    CloudSaveOptions() {
        Screen::SetResolution(1080, 1920);
        GameServices::RunBackgroundJobsInFrames(true);
        GameServices::SetCloudFolderOverride(cloud.path());
        test::StoreConsent();  // analytics granted, so its events can be read
        EXPECT_TRUE(RegisterGame({}).empty());
        StartGame({});
        EXPECT_TRUE(StepUntil([] { return MainMenu::ready && FindObjectOfType<MainMenu>(); }, 1200));
        recorded_ = AnalyticsManager::sent.Connect([this](const AnalyticsEvent& e) { events.push_back(e.name); });
    }
    static Button* Find(const std::string& name) {
        for (Button* b : FindObjectsOfType<Button>())
            if (b->sceneObject().name == name) return b;
        return nullptr;
    }
    // Presses at the button's real position instead of calling its handler, so anything lying over
    // it would be noticed. Press and release get a frame each, as the game has to see them as two
    // separate changes.
    void Tap(const std::string& name) {
        Button* b = Find(name);
        ASSERT_NE(b, nullptr) << name;
        const Vector2 at = RectTransform::Of(b->sceneObject()).position();
        InputBackend::TouchBegan(0, at);
        StepFrames(1);
        InputBackend::TouchEnded(0, at);
        StepFrames(1);
    }
    TempFolder cloud;
    std::vector<std::string> events;

private:
    // Declared after the list its callback fills. Members are destroyed in reverse order, so the
    // connection is cut before the list goes.
    ScopedConnection recorded_;
};

TEST_F(CloudSaveOptions, SignedOutTheButtonAsksToLogInForCloudSavesSignedInItOpensTheChooser) {
    FindObjectOfType<MainMenu>()->OnClickOptions();
    StepSeconds(1.5f);
    Tap("Cloud Saves");
    StepSeconds(0.5f);
    PopupComponents* popup = FindObjectOfType<PopupComponents>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title->text(), "Not logged in");
    EXPECT_THAT(popup->text->text(), HasSubstr("in order to access cloud saves. Log in now?"));
    EXPECT_THAT(events, testing::Contains("optionsCloudSave"));
    Tap(popup->decline->sceneObject().name);
    StepSeconds(1);

    GameServices::SignInAs("ana");
    ASSERT_TRUE(StepUntil(SignedInAndSynced, 300));
    // Puts something in the cloud, so that the chooser has exactly one saved game to show.
    EconomyManager::AddBalance("coins", 5);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(5);
    // Cleared so that the event of the first tap cannot satisfy the second check.
    events.clear();
    Tap("Cloud Saves");
    ASSERT_TRUE(StepUntil([] { return gameservices::SavedGameChooser::current() != nullptr; }, 30));
    gameservices::SavedGameChooser* chooser = gameservices::SavedGameChooser::current();
    EXPECT_THAT(events, testing::Contains("optionsCloudSave"));
    ASSERT_EQ(chooser->shown().size(), 1u);
    EXPECT_EQ(chooser->shown()[0].name, "Saved_Game");
    EXPECT_TRUE(Find("Delete")) << "deleting is allowed";
    EXPECT_FALSE(Find("New")) << "there is no \"create\"";
    // Choosing it opens and reads it again; nothing changes here.
    Tap("Choose");
    StepFrames(10);
    EXPECT_EQ(gameservices::SavedGameChooser::current(), nullptr);
    EXPECT_EQ(EconomyManager::GetBalance("coins"), 5);
}

}  // namespace
}  // namespace wl::test
