/*
 * Tests how the player's economy save travels between the local file and a cloud folder shared
 * with another computer. A fixture puts the economy, saved game and leaderboard services in a
 * scene, and plays the other computer through a second store over the same cloud folder. Most
 * tests save some coins, place a cloud copy with a chosen time, sign in or read again, and then
 * compare coins and file bytes on both sides. Start must come before signing in, and frames must
 * be stepped, because background jobs run inside them. The scripted kit replaces the folder
 * storage where a test needs to force a read or inspect a write.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyText.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/CloudSaveButton.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/SavedGameManager.h"
#include "game/ui/CloudFolderPanel.h"
#include "game/ui/PopupComponents.h"
#include "kit/gameservices/SavedGameChooser.h"
#include "kit/economy/Economy.h"
#include "kit/economy/StateSerializer.h"
#include "kit/gameservices/CloudSavedGames.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/SavedGameFile.h"
#include "kit/gameservices/ScriptedGameServices.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {
namespace fs = std::filesystem;
using gameservices::ConflictResolution;
using gameservices::GameServices;
using gameservices::SavedGame;
using gameservices::SavedGameData;
using gameservices::ScriptedGameServices;
using testing::HasSubstr;

// Opened as binary so that comparisons are byte for byte. A missing file gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

SavedGameData Bytes(const std::string& s) { return SavedGameData(s.begin(), s.end()); }

// Names in the folder that begin with the prefix, used to find files kept aside whose full names
// hold parts the test cannot predict. A folder that does not exist gives an empty list.
std::vector<std::string> Named(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (const auto& n : TempFolder::Entries(folder))
        if (n.starts_with(prefix)) out.push_back(n);
    return out;
}

// An economy save of `coins` as the game writes it.
std::string EconomyWith(std::int64_t coins) {
    // Builds on the catalog's starting state, so the catalog must be loaded. Equal coins give
    // equal text, which lets tests compare a file directly with EconomyWith(5000).
    economy::EconomyState state = economy::EconomyState::Initial(*EconomyManager::catalog);
    state.balances["coins"] = coins;
    return economy::StateSerializer::Serialize(state);
}

// Returns -1 for a save that does not load, a value no test expects, so a broken save shows up as
// a wrong balance.
std::int64_t CoinsIn(const std::string& save) {
    std::string error;
    const auto state = economy::StateSerializer::Deserialize(save, *EconomyManager::catalog, &error);
    return state ? state->balances.at("coins") : -1;
}

// The economy service and the saved games in a scene, over the real cloud
// folder storage (jobs run in frames) or a scripted kit.
class SavedGameService : public EconomyFixture {
protected:
    void Start(bool scripted) {
        // Jobs run in frames and not beside them, so a test can stop in the middle of a download
        // and gets the same order each time. This, the cloud folder and the scripted kit are set
        // before the services are made.
        GameServices::RunBackgroundJobsInFrames(true);
        GameServices::SetCloudFolderOverride(cloud.path());
        if (scripted) kit = &ScriptedGameServices::Install();
        MakeServices();
        engine().BeginConstruction();
        SceneObject::Create("Saved Games").AddComponent<SavedGameManager>();
        SceneObject::Create("Leaderboards").AddComponent<LeaderboardManager>();
        engine().EndConstruction();
        StepFrames(1);
    }
    // Waits for the sign-in and its download, then runs five more frames for the upload that may
    // follow. A failed check leaves this helper only, not the test that called it.
    void SignIn(const std::string& player = "ana") {
        ASSERT_TRUE(GameServices::SignInAs(player));
        ASSERT_TRUE(StepUntil([] { return GameServices::IsInitialized() && !SavedGameManager::downloading(); }, 200));
        StepFrames(5);
    }
    fs::path LocalFile() const { return economy::FileDataLayer::DefaultPath(); }
    // The same cloud folder seen from another device, with its own local folder and device
    // identity. Each call makes a new store, so what it sees comes from disk.
    gameservices::SavedGameStore OtherComputer(const std::string& player = "ana") const {
        return gameservices::SavedGameStore(cloud.path(), other.path(), player, {"othercomputer0000", "laptop"});
    }
    fs::path CloudFile(const std::string& player = "ana") const {
        return OtherComputer(player).FileOf(SavedGameManager::SAVED_GAME_NAME);
    }
    std::optional<gameservices::SavedGameContents> InTheCloud() const {
        std::string error;
        return gameservices::SavedGameFile::Decode(ReadFile(CloudFile()), &error);
    }
    // Another computer's upload of `payload`, made `ageMs` before now (or after, when negative).
    void OtherComputerUploads(const std::string& payload, std::int64_t ageMs) {
        // An age of 5000 puts the upload five seconds in the past. An age of -60000 puts it a
        // minute ahead, and so later than the progress a test has just saved here.
        OtherComputerUploadsAt(payload, gameservices::CloudSavedGames::NowMs() - ageMs);
    }
    void OtherComputerUploadsAt(const std::string& payload, std::int64_t modifiedMs) {
        const auto store = OtherComputer();
        // The copy already in the folder is opened and settled first, and its metadata goes into
        // the write, so the upload builds on that version as a real second computer's would.
        auto found = store.Open(SavedGameManager::SAVED_GAME_NAME);
        const auto opened = store.Settle(SavedGameManager::SAVED_GAME_NAME, found, 0, 0);
        ASSERT_TRUE(store.Write(SavedGameManager::SAVED_GAME_NAME, opened.metadata, payload, 600000, modifiedMs)
                        .metadata);
    }

    // `cloud` is the folder both computers share, while `other` holds the second computer's own
    // files.
    TempFolder cloud, other;
    // Stays null unless the test calls Start(true), so only those tests may use it. The fixture
    // does not own it.
    ScriptedGameServices* kit = nullptr;
};

TEST_F(SavedGameService, TheUploadIsTheLocalFileByteForByteAndADownloadWritesItBackExactly) {
    Start(false);
    SignIn();
    EconomyManager::AddBalance("coins", 321);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(10);
    const auto cloudCopy = InTheCloud();
    ASSERT_TRUE(cloudCopy);
    EXPECT_EQ(cloudCopy->payload, ReadFile(LocalFile()));

    // Another computer's newer progress, with bytes of every kind the text may hold.
    economy::EconomyState state = economy::EconomyState::Initial(*EconomyManager::catalog);
    state.balances["coins"] = 999;
    // The key is not in plain ASCII, as c3 a9 is the UTF-8 form of one accented letter, and the
    // balance is kept as unknown. Loading and saving must not alter or drop it, or the bytes would
    // differ.
    state.unknownBalances["t\xc3\xa9st"] = "7";
    const std::string theirs = economy::StateSerializer::Serialize(state);
    OtherComputerUploads(theirs, -5000);
    // The player is already signed in, so the test asks for the download itself.
    SavedGameManager::ReadDefaultSavedGame();
    ASSERT_TRUE(StepUntil([] { return !SavedGameManager::downloading(); }, 200));
    StepFrames(5);
    EXPECT_EQ(ReadFile(LocalFile()), theirs);
    EXPECT_EQ(Coins(), 999);
}

TEST_F(SavedGameService, QuittingSavesAndUploadsWhatThePlayerHasNow) {
    Start(false);
    SignIn();
    EconomyManager::AddBalance("coins", 77);  // a pickup the autosave has not taken yet
    // Quitting has to save first and upload afterwards. In the other order the cloud copy would
    // lack the 77 coins.
    engine().ApplicationQuit();
    const auto cloudCopy = InTheCloud();
    ASSERT_TRUE(cloudCopy);
    EXPECT_EQ(cloudCopy->payload, ReadFile(LocalFile()));
    EXPECT_EQ(CoinsIn(cloudCopy->payload), 77);
    // The device noted what went up before it went: "crc32 size time".
    EXPECT_EQ(Prefs::GetString(std::string(SavedGameManager::SYNC_PREF_PREFIX) + "ana"),
              std::to_string(gameservices::SavedGameFile::Crc32(cloudCopy->payload)) + " " +
                  std::to_string(cloudCopy->payload.size()) + " " + std::to_string(cloudCopy->metadata.modifiedMs));
}

// Until the sign-in's download has compared the cloud copy with the local
// progress, saves send nothing up: the newer cloud copy is taken, not
// overwritten unseen.
TEST_F(SavedGameService, SavesDuringTheSignInsDownloadUploadNothing) {
    Start(false);
    OtherComputerUploads(EconomyWith(5000), -60000);
    const std::string theirs = InTheCloud()->payload;
    // Signs in directly, since the SignIn helper would wait until the download is over and miss
    // the stretch under test.
    ASSERT_TRUE(GameServices::SignInAs("ana"));
    ASSERT_TRUE(StepUntil([] { return SavedGameManager::downloading(); }, 10));
    while (SavedGameManager::downloading()) {
        // Adds a coin and saves in each frame of the download, so an upload let through at any
        // point would change the cloud copy and fail the check below.
        EconomyManager::AddBalance("coins", 1);
        EconomyManager::UpdateBoatDatabase();
        StepFrames(1);
        ASSERT_EQ(InTheCloud()->payload, theirs);
    }
    StepFrames(5);
    // At least 5000 and not exactly that, because coins added along the way may come on top. A
    // small total would mean that the local progress had won.
    EXPECT_GE(Coins(), 5000);
    EXPECT_GE(CoinsIn(InTheCloud()->payload), 5000);
}

TEST_F(SavedGameService, AQuitDuringTheSignInsDownloadFinishesItFirst) {
    Start(false);
    OtherComputerUploads(EconomyWith(5000), -60000);
    ASSERT_TRUE(GameServices::SignInAs("ana"));
    ASSERT_TRUE(StepUntil([] { return SavedGameManager::downloading(); }, 10));
    // The download is under way but not done. Quitting must complete it, since uploading the local
    // progress at this point would cover the 5000 coins with an untouched start.
    engine().ApplicationQuit();
    EXPECT_FALSE(SavedGameManager::downloading());
    EXPECT_EQ(ReadFile(LocalFile()), EconomyWith(5000));
    EXPECT_EQ(InTheCloud()->payload, EconomyWith(5000)) << "and nothing older went up over it";
}

// One millisecond is enough to decide: +1 takes the remote version, while 0 and -1 keep the base.
TEST_F(SavedGameService, TheResolverKeepsTheNewerVersionAndTheBaseOnATie) {
    SavedGame base, remote;
    const auto t = std::chrono::system_clock::now();
    const struct {
        std::chrono::milliseconds remoteLater;
        ConflictResolution expected;
    } cases[] = {
        {std::chrono::milliseconds(0), ConflictResolution::UseBase},
        {std::chrono::milliseconds(-1), ConflictResolution::UseBase},
        {std::chrono::milliseconds(1), ConflictResolution::UseRemote},
    };
    for (const auto& c : cases) {
        base.modificationDate = t;
        // The base gets the longer data below, so a resolver that judged by size would give the
        // wrong answer for the +1 case.
        remote.modificationDate = t + c.remoteLater;
        // The data is not looked at.
        EXPECT_EQ(SavedGameManager::ConflictResolutionFunction(base, Bytes("longer data"), remote, {}), c.expected);
    }
}

// The sign-in's download against progress made here while signed out, its
// file touched since (a copy, a backup tool): the time the save records
// decides, never the file's, and a tie keeps the local progress.
struct CloudAgainstLocal {
    // Milliseconds from the progress time in the local save to the cloud copy's time. A negative
    // value makes the cloud copy older.
    std::int64_t cloudLaterMs;
    bool cloudTaken;
};

// Runs the fixture once for each time difference listed in the suite below.
class SavedGameDownloadTime : public SavedGameService, public testing::WithParamInterface<CloudAgainstLocal> {};

TEST_P(SavedGameDownloadTime, TheSavesOwnProgressTimeDecides) {
    Start(false);
    EconomyManager::AddBalance("coins", 10);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(2);
    const std::string mine = ReadFile(LocalFile());
    // Read from the text of the save and not from the file system. The cloud copy is then stamped
    // relative to this time, so the differences are exact to the millisecond.
    const auto madeAt = economy::StateSerializer::ProgressTime(mine);
    ASSERT_TRUE(madeAt);
    // Dates the file a day ahead. If the file's time were compared, the local progress would win
    // even against a cloud copy one hour newer.
    fs::last_write_time(LocalFile(), fs::file_time_type::clock::now() + std::chrono::hours(24));
    OtherComputerUploadsAt(EconomyWith(5000), *madeAt + GetParam().cloudLaterMs);
    SignIn();
    EXPECT_EQ(Coins(), GetParam().cloudTaken ? 5000 : 10);
    // Both sides end up equal either way: the cloud copy comes down with 5000 coins, or the local
    // 10 go up over it.
    EXPECT_EQ(CoinsIn(InTheCloud()->payload), GetParam().cloudTaken ? 5000 : 10);
}

// The values sit on both sides of the boundary: -1 and 0 keep the 10 local coins, while 1 and
// 3,600,000, one hour, take the 5000.
INSTANTIATE_TEST_SUITE_P(CloudLater, SavedGameDownloadTime,
                         testing::Values(CloudAgainstLocal{-1, false}, CloudAgainstLocal{0, false},
                                         CloudAgainstLocal{1, true}, CloudAgainstLocal{3600 * 1000, true}));

TEST_F(SavedGameService, ZeroBytesNeverReplaceTheLocalFileWhichGoesUpInstead) {
    Start(true);
    EconomyManager::AddBalance("coins", 40);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(2);
    const std::string before = ReadFile(LocalFile());
    // Makes the scripted kit answer reads with no bytes. Such an answer must count as nothing to
    // download and not as an empty save.
    kit->readsEmpty = true;
    SignIn();
    EXPECT_EQ(ReadFile(LocalFile()), before);
    EXPECT_EQ(Coins(), 40);
    // Exactly one write, holding the old file unchanged, shows that the local progress went up
    // once.
    ASSERT_EQ(kit->written.size(), 1u);
    EXPECT_EQ(kit->written[0], Bytes(before));
}

TEST_F(SavedGameService, OnlyWholeMinutesOfRunsAddToThePlayedTime) {
    Start(true);
    SignIn();
    EXPECT_EQ(SavedGameManager::timePlayed, std::chrono::milliseconds(0));
    GameManager::OnStartGame.Raise();
    // 210 seconds is three and a half minutes, so three are counted and the last 30 seconds are
    // dropped.
    StepSeconds(210);
    GameManager::OnEndGame.Raise();
    EXPECT_EQ(SavedGameManager::timePlayed, std::chrono::minutes(3));
    StepSeconds(150);  // the menu
    EXPECT_EQ(SavedGameManager::timePlayed, std::chrono::minutes(3));
    // A second run starts its own minute.
    GameManager::OnStartGame.Raise();
    // A run of 50 seconds adds nothing, and the 61 seconds of the next add one minute, giving
    // four. Were leftovers carried over, 30 + 50 + 61 would be 141 seconds, or two minutes, giving
    // five.
    StepSeconds(50);
    GameManager::OnEndGame.Raise();
    GameManager::OnStartGame.Raise();
    StepSeconds(61);
    EXPECT_EQ(SavedGameManager::timePlayed, std::chrono::minutes(4));
    // And the upload carries it.
    EconomyManager::AddBalance("coins", 1);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(3);
    ASSERT_FALSE(kit->writtenInfo.empty());
    EXPECT_EQ(kit->writtenInfo.back().playedTime, std::chrono::minutes(4));
}

// The sign-in's download.
TEST_F(SavedGameService, ANewerCloudCopyReplacesTheLocalProgressKeepingItAside) {
    Start(false);
    EconomyManager::AddBalance("coins", 10);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(2);
    const std::string mine = ReadFile(LocalFile());
    OtherComputerUploads(EconomyWith(5000), -60000);
    SignIn();
    // Lets the game run on for a while, so that a later save or sync that brought the old progress
    // back would be noticed.
    StepSeconds(3);
    EXPECT_EQ(Coins(), 5000);
    EXPECT_EQ(ReadFile(LocalFile()), EconomyWith(5000));
    const auto backups = Named(dataDir(), "economy-data.replaced-");
    ASSERT_EQ(backups.size(), 1u);
    // The file kept aside is the progress from before the sign-in, byte for byte, so the 10 coins
    // are not lost.
    EXPECT_EQ(ReadFile(dataDir() / backups[0]), mine);
}

// Download after download: the local files kept aside stay the newest few.
TEST_F(SavedGameService, ReplacedLocalFilesStayTheNewestFew) {
    Start(false);
    SignIn();
    std::string last;
    // Each round saves new local progress first, so each download has a different file to put
    // aside. Eight rounds make more of them than are kept.
    for (int i = 0; i < 8; ++i) {
        EconomyManager::AddBalance("coins", 1);
        EconomyManager::UpdateBoatDatabase();
        StepFrames(5);
        last = ReadFile(LocalFile());
        // The time moves one millisecond further ahead each round, so each upload is later than
        // the one before even if the clock has not moved.
        OtherComputerUploads(EconomyWith(1000 + i), -60000 - i);
        SavedGameManager::ReadDefaultSavedGame();
        ASSERT_TRUE(StepUntil([] { return !SavedGameManager::downloading(); }, 200));
        StepFrames(5);
        ASSERT_EQ(Coins(), 1000 + i);
    }
    const auto backups = Named(dataDir(), "economy-data.replaced-");
    ASSERT_EQ(backups.size(), SavedGameManager::KEPT_REPLACED);
    bool lastKept = false;
    // Searched by content, because the names of the files kept aside are not known here.
    for (const auto& b : backups) lastKept |= ReadFile(dataDir() / b) == last;
    EXPECT_TRUE(lastKept) << "the newest is among them";
}

// Temporaries of saves a killed game left in the data folder go when the
// game starts; any other file stays.
TEST_F(SavedGameService, TheStartClearsTheTemporariesOfKilledSaves) {
    // The child ends at once and is waited for, which gives a process number that no longer
    // belongs to a running process. The temporaries named after it therefore look like those of a
    // killed game.
    const pid_t gone = ::fork();
    // The child leaves through _exit, so it neither flushes the test's buffers nor runs its exit
    // handlers a second time.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string pid = std::to_string(gone);
    // One lies directly in the data folder and one two folders down, so the clearing has to reach
    // both.
    const std::vector<fs::path> left = {dataDir() / ("economy-data.tmp-" + pid + "-1"),
                                        dataDir() / "saved-games" / "ana" / ("saved_5fgame.wlsave.tmp-" + pid + "-4")};
    const fs::path other = dataDir() / "economy-data.replaced-20270101-101010";
    for (const auto& f : left) {
        fs::create_directories(f.parent_path());
        std::ofstream(f) << "half";
    }
    std::ofstream(other) << "kept";
    // The files are already there when the services start, since it is the start that clears them.
    Start(false);
    for (const auto& f : left) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(SavedGameService, AnOlderCloudCopyNeverReplacesTheLocalProgressWhichGoesUp) {
    Start(false);
    // The upload is an hour old, so the progress saved just below is newer although it holds far
    // fewer coins. The time decides, not the balance.
    OtherComputerUploads(EconomyWith(5000), 3600 * 1000);
    EconomyManager::AddBalance("coins", 10);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(2);
    const std::string mine = ReadFile(LocalFile());
    SignIn();
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(ReadFile(LocalFile()), mine);
    ASSERT_TRUE(InTheCloud());
    EXPECT_EQ(InTheCloud()->payload, mine);
    // Nothing local was replaced, so no local file may have been put aside.
    EXPECT_TRUE(Named(dataDir(), "economy-data.replaced-").empty());
    // The cloud copy it replaced stays beside it, as the other computer's version.
    EXPECT_FALSE(Named(CloudFile().parent_path(), CloudFile().filename().string()).empty());
}

TEST_F(SavedGameService, ACloudCopyThatIsNoEconomyIsKeptAsideAndReplacesNothing) {
    // Four ways of not being an economy: plain text, a save cut after 20 characters, JSON with
    // text where balances belong, and one byte more than the size limit.
    const struct {
        const char* what;
        std::string payload;
    } cases[] = {
        {"garbage", "this is no economy"},
        {"half an economy", EconomyWith(7000).substr(0, 20)},
        {"wrong shape", R"({"balances":"lots"})"},
        {"too large", std::string(economy::StateSerializer::MAX_BYTES + 1, ' ')},
    };
    Start(false);
    EconomyManager::AddBalance("coins", 10);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(2);
    const std::string mine = ReadFile(LocalFile());
    bool signedIn = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the log so that the message found below belongs to this case and not to an
        // earlier one.
        messages.clear();
        OtherComputerUploads(c.payload, -60000);
        // The first case arrives through the sign-in and the others through a read while signed
        // in, so both paths have to refuse bad data.
        if (!signedIn) {
            SignIn();
            signedIn = true;
        } else {
            SavedGameManager::ReadDefaultSavedGame();
            ASSERT_TRUE(StepUntil([] { return !SavedGameManager::downloading(); }, 200));
            StepFrames(5);
        }
        EXPECT_EQ(ReadFile(LocalFile()), mine);
        EXPECT_EQ(Coins(), 10);
        EXPECT_TRUE(Logged("does not load as an economy"));
        const auto refused = Named(dataDir(), "economy-data.cloud-refused-");
        ASSERT_FALSE(refused.empty());
        bool keptWhole = false;
        // Refused copies of earlier cases may still lie there, so it is enough that one of them
        // holds this payload in full.
        for (const auto& r : refused) keptWhole |= ReadFile(dataDir() / r) == c.payload;
        EXPECT_TRUE(keptWhole);
        // The local progress went up in its place.
        ASSERT_TRUE(InTheCloud());
        // With the local progress back in the cloud, the next case again starts from a good copy.
        EXPECT_EQ(InTheCloud()->payload, mine);
    }
}

TEST_F(SavedGameService, DamagedCloudFilesAreReportedAndReplaceNothing) {
    Start(false);
    EconomyManager::AddBalance("coins", 10);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(2);
    const std::string mine = ReadFile(LocalFile());
    // Dated a minute ahead, this copy would win on time. Only the damage may keep it from
    // replacing the local progress.
    const std::string good = gameservices::SavedGameFile::Encode(
        {SavedGameManager::SAVED_GAME_NAME, 1, "x", "laptop", gameservices::CloudSavedGames::NowMs() + 60000, 0, {}},
        EconomyWith(8000));
    fs::create_directories(CloudFile().parent_path());
    // Written past the store, because the store would write a whole file. Without its last five
    // bytes the file does not decode.
    std::ofstream(CloudFile(), std::ios::binary) << good.substr(0, good.size() - 5);  // still being synced
    SignIn();
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(ReadFile(LocalFile()), mine);
    EXPECT_TRUE(Logged("not a whole saved game"));
    // The damaged file is put aside under its own name with a suffix, once, before the local
    // progress takes its place.
    EXPECT_EQ(Named(CloudFile().parent_path(), CloudFile().filename().string() + ".corrupt-").size(), 1u);
    ASSERT_TRUE(InTheCloud());
    EXPECT_EQ(InTheCloud()->payload, mine);
}

TEST_F(SavedGameService, ANewPlayersUntouchedStartTakesTheCloudCopyHoweverOld) {
    Start(false);
    // Thirty days is 2,592,000,000 milliseconds, more than a 32-bit int holds, hence the LL. No
    // coins are added before the sign-in, so there is no local progress for the old copy to lose
    // against.
    OtherComputerUploads(EconomyWith(700), 30LL * 24 * 3600 * 1000);
    StepFrames(2);
    SignIn();
    EXPECT_EQ(Coins(), 700);
}

TEST_F(SavedGameService, TheChooserShowsThreeSavedGamesAtMostAndDeletingOneKeepsItsFileAside) {
    Start(false);
    SignIn();
    const auto store = OtherComputer();
    const std::int64_t now = gameservices::CloudSavedGames::NowMs();
    // Each game is one second older than the one before, so "game 0" is the newest and the order
    // shown can be predicted.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(store.Write("game " + std::to_string(i), std::nullopt, "{}", (i + 1) * 60000, now - i * 1000).metadata);
    SavedGameManager::ShowSavedGameUI();
    ASSERT_TRUE(StepUntil([] { return gameservices::SavedGameChooser::current() != nullptr; }, 20));
    gameservices::SavedGameChooser* chooser = gameservices::SavedGameChooser::current();
    ASSERT_EQ(chooser->shown().size(), 3u);
    EXPECT_EQ(chooser->shown()[0].name, "game 0") << "newest first";
    EXPECT_EQ(chooser->chooseButtons.size(), 3u);
    EXPECT_EQ(chooser->deleteButtons.size(), 3u);

    chooser->Delete(0);
    // The deletion takes some frames to reach the list, so the test waits until "game 0" is no
    // longer the first entry.
    ASSERT_TRUE(StepUntil([&] { return chooser->shown().empty() || chooser->shown()[0].name != "game 0"; }, 20));
    const auto left = store.List();
    ASSERT_GE(left.size(), 4u);
    EXPECT_EQ(chooser->shown().size(), 3u) << "the next one comes into view";
    // The chooser must show the first three of what the store lists now, in the same order.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(chooser->shown()[i].name, left[i].name);
    EXPECT_FALSE(fs::exists(store.FileOf("game 0")));
    // Deleting renames the file and does not erase it, so it can still be found beside the others.
    EXPECT_EQ(Named(store.folder(), store.FileOf("game 0").filename().string() + ".deleted-").size(), 1u);

    // Closing chooses nothing: the saved game stays as it was.
    const auto before = SavedGameManager::mSavedGame;
    chooser->Close();
    StepFrames(3);
    EXPECT_EQ(gameservices::SavedGameChooser::current(), nullptr);
    EXPECT_EQ(SavedGameManager::mSavedGame, before);
}

TEST_F(SavedGameService, ChoosingAnotherCloudFolderSyncsWithIt) {
    Start(false);
    SignIn();
    EconomyManager::AddBalance("coins", 3);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(5);
    // A made-up home folder holding two sync folders, so the choices do not depend on the machine
    // that runs the test.
    TempFolder home;
    fs::create_directories(home.path() / "Dropbox");
    fs::create_directories(home.path() / "Sync");
    const auto choices = CloudFolderPanel::Choices(home.path());
    // One choice for this computer alone and one for each sync folder found, with the game's own
    // folder inside it.
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_TRUE(choices[0].folder.empty()) << "this computer only comes first";
    EXPECT_EQ(choices[1].folder, home.path() / "Dropbox" / "Wakeline");
    EXPECT_EQ(choices[2].folder, home.path() / "Sync" / "Wakeline");

    // Another computer's newer progress waits in the synced folder.
    const gameservices::SavedGameStore there(choices[1].folder, other.path(), "ana", {"othercomputer0000", "laptop"});
    ASSERT_TRUE(there.Write(SavedGameManager::SAVED_GAME_NAME, std::nullopt, EconomyWith(900), 0,
                            gameservices::CloudSavedGames::NowMs() + 60000)
                    .metadata);
    // Takes away the folder the fixture forced, so that the player's choice in the panel can take
    // effect.
    GameServices::SetCloudFolderOverride({});
    ASSERT_TRUE(StepUntil([] { return !SavedGameManager::downloading(); }, 200));
    // The player picks Dropbox in the options' cloud folder panel.
    const char* realHome = std::getenv("HOME");
    // Copied into a string, because the pointer from getenv may no longer be valid once HOME is
    // changed.
    const std::string keepHome = realHome ? realHome : "";
    ::setenv("HOME", home.path().c_str(), 1);
    // The panel looks for sync folders while it opens, so HOME has to point to the made-up home
    // during this call alone.
    CloudFolderPanel& panel = CloudFolderPanel::Open();
    ::setenv("HOME", keepHome.c_str(), 1);
    ASSERT_EQ(panel.choiceButtons.size(), 3u);
    // The buttons follow the order of the choices, so index 1 is the folder where the 900 coins
    // wait.
    panel.choiceButtons[1]->onClick.Raise();
    EXPECT_EQ(GameServices::CloudFolder(), choices[1].folder);
    EXPECT_THAT(panel.currentText->text(), HasSubstr(choices[1].folder.string()));
    ASSERT_TRUE(StepUntil([] { return !SavedGameManager::downloading(); }, 200));
    StepFrames(5);
    // The copy there is a minute ahead of the progress with 3 coins, so changing the folder
    // downloads it just as a sign-in would.
    EXPECT_EQ(Coins(), 900);
    panel.Close();
    StepFrames(1);
    EXPECT_EQ(CloudFolderPanel::current(), nullptr);
}

}  // namespace
}  // namespace wl::test
