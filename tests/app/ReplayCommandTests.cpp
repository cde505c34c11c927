// Run records from the command line: a piloted session keeps its runs'
// records in the data folder, `--headless --replay` confirms them without
// touching the player's data, and refuses damaged, foreign or edited ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/replay/RunRecord.h"
#include "game/replay/RunReplay.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {
using wl::RunRecord;
using wl::RunReplay;
using wl::test::GameRun;
using wl::test::TempFolder;
namespace fs = std::filesystem;

// Plays one piloted session for the whole suite, then replays, shortens or falsifies the run
// records it left. The session's folder and output are static and shared, so tests must only read
// them, and each first asserts that the session itself succeeded. Altered records are made by
// decoding a kept one, changing it, encoding it again and writing it to the test's own scratch
// folder. A replay ends with 0 when the record holds, 2 when it is refused unplayed and 3 when
// playing it contradicts it.
GameRun Game(const std::string& args) { return wl::test::RunGame(WAKELINE_BINARY, args); }

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
// string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Replaces an earlier file of that name, and closes it before returning, so the next process reads
// all of it.
void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Every file of a folder and its bytes.
std::vector<std::pair<fs::path, std::string>> Contents(const fs::path& dir) {
    std::vector<std::pair<fs::path, std::string>> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.emplace_back(e.path(), Read(e.path()));
    // A folder is walked in no set order; sorted, two snapshots can be compared with ==.
    std::sort(out.begin(), out.end());
    return out;
}

// The test framework builds a new fixture object for each test, so scratch_ starts anew every
// time, while the static members carry the one session across.
class ReplayCommand : public ::testing::Test {
protected:
    // Runs once before the first test. It checks nothing itself; the tests look at played_.status.
    static void SetUpTestSuite() {
        data_ = new TempFolder;
        played_ = Game("--headless --autoplay --seconds 150 --seed 5 --summary --data-dir " + data_->path().string());
    }
    static void TearDownTestSuite() { delete data_; }
    static fs::path Kept(const char* name) { return data_->path() / RunReplay::FOLDER / name; }
    static GameRun Replay(const fs::path& file) { return Game("--headless --replay " + file.string() + " --summary"); }

    static inline TempFolder* data_ = nullptr;
    static inline GameRun played_;
    TempFolder scratch_;
};

TEST_F(ReplayCommand, ASessionKeepsItsRunsAndEachPlaysAgainAsClaimedLeavingThePlayersDataAlone) {
    ASSERT_EQ(played_.status, 0) << played_.out;
    // Taken before the first replay, so the comparison at the end covers all three.
    const auto before = Contents(data_->path());
    for (const char* name : {RunReplay::LAST_RUN, RunReplay::BEST_SCORE, RunReplay::BEST_DISTANCE}) {
        ASSERT_TRUE(fs::exists(Kept(name))) << name;
        const auto record = wl::DecodeRunRecord(Read(Kept(name)), nullptr);
        ASSERT_TRUE(record) << name;
        EXPECT_FALSE(record->frames.empty()) << name;
        const GameRun r = Replay(Kept(name));
        EXPECT_EQ(r.status, 0) << name << ": " << r.out;
        // The comma ends the number: without it, a claimed score of 120 would also match "score
        // 1200".
        EXPECT_NE(r.out.find("score " + std::to_string(record->result.score) + ","), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("as the record claims"), std::string::npos) << r.out;
    }
    EXPECT_EQ(Contents(data_->path()), before) << "watching a record changes nothing of the player's";
}

TEST_F(ReplayCommand, AShortRecordIsWatchedInAWindowToItsEndLeavingThePlayersDataAlone) {
    ASSERT_EQ(played_.status, 0) << played_.out;
    RunRecord record = *wl::DecodeRunRecord(Read(Kept(RunReplay::LAST_RUN)), nullptr);
    // The first two seconds of the run: a record that ends there.
    ASSERT_GT(record.frames.size(), 120u);
    // 120 frames at 60 a second. The claimed result stays that of the whole run, so this test asks
    // only that watching ends well.
    record.frames.resize(120);
    // Checks for frames that were cut off have nothing left to refer to: one at frame 119 stays,
    // one at 120 goes.
    std::erase_if(record.checks, [](const wl::RunCheck& c) { return c.frame >= 120; });
    const fs::path file = scratch_.path() / "short.wlreplay";
    Write(file, wl::EncodeRunRecord(record));
    const auto before = Contents(data_->path());
    // A watch that never ended would be stopped (124) by the timeout.
    const GameRun r = wl::test::RunGame(WAKELINE_BINARY, "--replay " + file.string() + " --data-dir " +
                                                            data_->path().string(), "timeout 60");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Contents(data_->path()), before) << "watching a record changes nothing of the player's";
}

TEST_F(ReplayCommand, RefusesWhatIsDamagedOrForeignAndCatchesEditedRuns) {
    ASSERT_EQ(played_.status, 0) << played_.out;
    const std::string good = Read(Kept(RunReplay::LAST_RUN));
    const RunRecord record = *wl::DecodeRunRecord(good, nullptr);
    // Changes a copy, so the cases do not build on each other. Encoding it again gives it a
    // fitting checksum, so it gets past the damage check and is judged by its content.
    const auto edited = [&](auto change) {
        RunRecord r = record;
        change(r);
        return wl::EncodeRunRecord(r);
    };
    std::string flipped = good;
    // Flips a single bit in the middle, which changes the byte whatever it was and leaves the
    // length alone.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x04);
    struct Case {
        const char* what;
        std::string bytes;
        int status;
        std::string says;
    };
    // Those with 2 are turned away before playing. The two with 3 are well-formed, and only
    // playing them shows that the steering or the score does not fit.
    const std::vector<Case> cases = {
        {"cut short", good.substr(0, good.size() / 2), 2, "damaged"},
        {"a byte changed", flipped, 2, "damaged: it fails its checksum"},
        {"another version", edited([](RunRecord& r) { r.gameVersion = "0.0.1"; }), 2, "made by version 0.0.1"},
        {"other tuning", edited([](RunRecord& r) { r.tuningHash ^= 1; }), 2, "other tuning"},
        {"not a record", "{\"score\": 99999}", 2, "not a run record"},
        {"steering edited", edited([](RunRecord& r) {
             // Held hard left the whole way: another run than the one played.
             for (auto& f : r.frames) f.input = {.pointer = wl::PointerState::Up, .x = f.input.x, .steer = -127};
         }), 3, "the run goes another way by frame"},
        {"a better score claimed", edited([](RunRecord& r) { r.result.score += 500; }), 3,
         "the record claims score " + std::to_string(record.result.score + 500)},
        {"100 MB", std::string(100u * 1024 * 1024, '\0'), 2, "larger"},
    };
    for (const Case& c : cases) {
        const fs::path file = scratch_.path() / "run.wlreplay";
        Write(file, c.bytes);
        const GameRun r = Replay(file);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << ": " << r.out;
        // The records with 3 are found out only by playing them, so watching one would open a
        // window instead of refusing.
        if (c.status != 2) continue;
        // Watched, it is refused for the same reason before any window opens.
        const GameRun watched = Game("--replay " + file.string());
        EXPECT_EQ(watched.status, 2) << c.what << ": " << watched.out;
        EXPECT_NE(watched.out.find(c.says), std::string::npos) << c.what << ": " << watched.out;
    }
}

}  // namespace
