// The leaderboards' database and the device files of the cloud folder:
// bests and ranks, names stored as given, merges that count each report
// once, damaged lines and files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "kit/gameservices/DeviceBoardFiles.h"
#include "kit/gameservices/LeaderboardStore.h"
#include "tests/support/TempFolder.h"

namespace wl::gameservices {
namespace {
namespace fs = std::filesystem;

// The boards that Parse and MergeFolder accept in device files: a line for any other, such as
// "coins" below, counts as bad. LeaderboardStore is not given this set.
const std::set<std::string> BOARDS{"score", "distance"};
constexpr const char* DEVICE_A = "00000000000000aa";
constexpr const char* DEVICE_B = "00000000000000bb";

// Binary mode keeps every byte as it is on disk, so the result can be compared with written lines
// and its offsets match the file's. A file that can't be opened gives an empty string, not a
// failure.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// googletest builds a new fixture for each test, so each starts with an empty database in a folder
// of its own and sequence numbers begin again at 1.
class BoardStore : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may take an open store
    // for granted.
    void SetUp() override { ASSERT_TRUE(store.Open(folder.path() / "leaderboards.db", &error)) << error; }

    // Stores one report at the fixed time 1000. The store picks the sequence number, so the order
    // of these calls decides it.
    void Report(const std::string& player, std::int64_t value, const std::string& board = "distance",
                const std::string& device = DEVICE_A) {
        // This ASSERT returns from the helper only: after a failure the calling test still runs
        // on.
        ASSERT_TRUE(store.Report(device, player, board, value, 1000, &error)) << error;
    }

    // Declared before the store, so it is destroyed after it: the database is still in its folder
    // when the store goes.
    test::TempFolder folder;
    LeaderboardStore store;
    std::string error;
};

TEST_F(BoardStore, EveryReportIsKeptAndEachPlayersBestRanks) {
    Report("ana", 100);
    Report("ana", 40);  // lower: kept, but the best stays
    Report("bo", 100);
    Report("cy", 250);
    Report("dee", 7, "score");
    // The count covers all boards and also reports that are no best: four for "distance" and one
    // for "score".
    EXPECT_EQ(store.reportCount(), 5);
    const BoardView v = store.Read("distance", 20, "bo");
    ASSERT_EQ(v.top.size(), 3u) << "one line per player, the other board apart";
    EXPECT_EQ(v.top[0].player, "cy");
    EXPECT_EQ(v.top[0].rank, 1);
    // Equal bests share a rank, in name order.
    EXPECT_EQ(v.top[1].player, "ana");
    EXPECT_EQ(v.top[1].value, 100);
    // A rank is one more than the number of players with a higher best. Only cy's 250 beats 100,
    // so ana and bo are both 2.
    EXPECT_EQ(v.top[1].rank, 2);
    EXPECT_EQ(v.top[2].player, "bo");
    EXPECT_EQ(v.top[2].rank, 2);
    ASSERT_TRUE(v.own);
    EXPECT_EQ(v.own->rank, 2);
    // A player without a report on the board has no own line, which is why own is checked before
    // it is used elsewhere.
    EXPECT_FALSE(store.Read("distance", 20, "nobody").own);
}

TEST_F(BoardStore, ThePlayersOwnLineIsThereOutsideTheTopAndFollowsNewBests) {
    // The bests run from 1000 for p0 to 1029 for p29, so ana's 5 comes after all thirty, at rank
    // 31, outside the 20 lines asked for.
    for (int i = 0; i < 30; ++i) Report("p" + std::to_string(i), 1000 + i);
    Report("ana", 5);
    BoardView v = store.Read("distance", 20, "ana");
    EXPECT_EQ(v.top.size(), 20u);
    EXPECT_EQ(v.top.front().value, 1029);
    ASSERT_TRUE(v.own);
    EXPECT_EQ(v.own->rank, 31);
    EXPECT_EQ(v.own->value, 5);
    // The ranks read once are kept current by later reports.
    Report("ana", 1015);
    v = store.Read("distance", 20, "ana");
    ASSERT_TRUE(v.own);
    // 1015 ties with p15, and the fourteen players p16 to p29 are ahead: 14 + 1 = 15.
    EXPECT_EQ(v.own->rank, 15);
    EXPECT_EQ(v.own->value, 1015);
    Report("p0", 2000);
    // p0 goes from 1000, behind ana, to 2000, ahead of her. Fifteen players now lead, so she drops
    // to 16 without a report of her own.
    EXPECT_EQ(store.Read("distance", 20, "ana").own->rank, 16);
}

TEST_F(BoardStore, NamesAreStoredAsGivenNeverReadAsSql) {
    // The quote would end a string literal if the name were pasted into the statement's text, and
    // the rest would run as SQL. Both the write and the read below have to take it as plain data.
    const std::string hostile = "x'); DROP TABLE bests; --";
    Report(hostile, 9);
    Report("ana", 3);
    const BoardView v = store.Read("distance", 20, hostile);
    ASSERT_EQ(v.top.size(), 2u);
    EXPECT_EQ(v.top[0].player, hostile);
    ASSERT_TRUE(v.own);
    EXPECT_EQ(v.own->rank, 1);
}

TEST_F(BoardStore, AReopenedDatabaseHasItsReportsAndNumbersOnFromTheLast) {
    Report("ana", 10);
    Report("ana", 20);
    store.Close();
    ASSERT_TRUE(store.Open(folder.path() / "leaderboards.db", &error)) << error;
    // The value is below the stored best on purpose: the sequence number must go on from 2 to 3
    // while the best stays at the 20 read back from the file.
    const auto r = store.Report(DEVICE_A, "ana", "distance", 5, 1000, &error);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->seq, 3);
    EXPECT_EQ(store.Read("distance", 20, "ana").own->value, 20);
}

TEST_F(BoardStore, OnThisComputerAReportIsAnAppendToTheWriteAheadLog) {
    const fs::path database = folder.path() / "leaderboards.db";
    Report("ana", 10);
    ASSERT_TRUE(fs::exists(database.string() + "-wal"));
    // Measured after the first report, so that only what the second one adds can make the log
    // larger.
    const auto logged = fs::file_size(database.string() + "-wal");
    Report("ana", 20);
    EXPECT_GT(fs::file_size(database.string() + "-wal"), logged);
}

TEST_F(BoardStore, AForgedLastSequenceNumberNeverStopsThisDevicesNumbering) {
    // Such a line in a device file claims to be this device's latest report.
    EXPECT_EQ(store.Merge({{DEVICE_A, "ana", "distance", 5, INT64_MAX, 1000}}, &error), 0) << error;
    // Had the merge taken INT64_MAX as this device's last number, there would be no next one. It
    // added nothing, so the numbering starts at 1.
    const auto r = store.Report(DEVICE_A, "ana", "distance", 7, 1000, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seq, 1);
    EXPECT_EQ(store.Read("distance", 20, "ana").own->value, 7);

    // A database that took such a line before counts on from its last true report.
    Report("ana", 8);
    store.Close();
    // A connection of its own gets past the check in Merge and can write the bad state directly.
    // The store is closed before it opens, and it is closed before the store opens again.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder.path() / "leaderboards.db").c_str(), &db), SQLITE_OK);
    // Every source gets the largest 64-bit number as its last, and a report is added with the
    // smallest, which is what the largest plus one wraps round to. Neither may be counted on from.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE sources SET last_seq=9223372036854775807; "
                               "INSERT INTO reports(source, seq, board, value, time) VALUES(1, -9223372036854775808, 1, 3, 0);",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(store.Open(folder.path() / "leaderboards.db", &error)) << error;
    const auto next = store.Report(DEVICE_A, "ana", "distance", 9, 1000, &error);
    ASSERT_TRUE(next) << error;
    // The values 7 and 8 took the numbers 1 and 2, so the next is 3, whatever last_seq says.
    EXPECT_EQ(next->seq, 3);
}

TEST_F(BoardStore, ADamagedDatabaseIsKeptAsideAndANewOneStarted) {
    store.Close();
    const fs::path db = folder.path() / "leaderboards.db";
    fs::remove(db);
    // 8192 bytes of 'x' have no SQLite header, so the damage shows at opening. The temporary
    // stream is closed at the end of this statement, so the bytes are on file before Open reads
    // them.
    std::ofstream(db) << std::string(8192, 'x');
    std::string notice;
    ASSERT_TRUE(store.Open(db, &error, &notice)) << error;
    EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
    // Exactly one file is expected: the damaged database must be kept, under a name that begins
    // with its old one.
    int aside = 0;
    for (const auto& e : fs::directory_iterator(folder.path()))
        if (e.path().filename().string().starts_with("leaderboards.db.corrupt-")) ++aside;
    EXPECT_EQ(aside, 1);
    Report("ana", 1);
    EXPECT_EQ(store.reportCount(), 1);
}

// Overwrites every page of a closed database from the fourth on: the
// schema (page 1) and the sources (pages 2 and 3) still read, so opening it
// succeeds; its boards, reports and bests are garbage.
void DamagePastTheSources(const fs::path& db) {
    const auto size = fs::file_size(db);
    // Besides making sure there is something to damage, this guards the unsigned subtraction
    // below, which would wrap to a huge length for a smaller file.
    ASSERT_GT(size, 3u * 4096u);
    // Both in and out are needed: out alone would empty the file and lose the first three pages.
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes, offset 12288 is where the fourth page begins. The fill runs
    // exactly to the old end, so the file keeps its size.
    f.seekp(3 * 4096);
    f << std::string(size - 3 * 4096, '\x5a');
}

TEST_F(BoardStore, DamageFoundAfterOpeningIsAnErrorAndTheDatabaseStartsAgain) {
    // Enough reports to make the database larger than the three pages that DamagePastTheSources
    // leaves alone.
    for (int i = 0; i < 400; ++i) Report(i % 2 ? "ana" : "bo", i);
    store.Close();  // the log goes into the database as the last connection closes
    const fs::path db = folder.path() / "leaderboards.db";
    DamagePastTheSources(db);
    ASSERT_TRUE(store.Open(db, &error)) << error;
    // Opening doesn't reach the overwritten pages, so the flag is set only by the read that
    // follows.
    EXPECT_FALSE(store.damaged());
    // Reading it fails as a failure, never as an empty board.
    const BoardView v = store.Read("distance", 20, "ana");
    EXPECT_NE(v.error, "");
    EXPECT_TRUE(v.top.empty());
    EXPECT_TRUE(store.damaged());
    // Once damage is known the store refuses reports until StartAgain has run.
    EXPECT_FALSE(store.Report(DEVICE_A, "ana", "distance", 5, 1000, &error));
    std::string notice;
    // StartAgain takes no path: it sets the damaged file aside and goes on with an empty database,
    // without a Close or Open by the caller.
    ASSERT_TRUE(store.StartAgain(&error, &notice)) << error;
    EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
    EXPECT_FALSE(store.damaged());
    Report("ana", 5);
    EXPECT_EQ(store.Read("distance", 20, "ana").own->value, 5);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(folder.path()))
        aside += e.path().filename().string().starts_with("leaderboards.db.corrupt-");
    EXPECT_EQ(aside, 1);
}

// ---- Device files -----------------------------------------------------------------

LeaderboardStore::Record Rec(const char* device, const std::string& player, std::int64_t value, std::int64_t seq,
                             const std::string& board = "distance") {
    // The record's order is device, player, board, value, sequence number, time. Rec takes the
    // board last so that it can have a default.
    return {device, player, board, value, seq, 1700000000000};
}

TEST(BoardFiles, FileNamesEncodeTheDeviceAndThePlayerAndNeverCarryTheName) {
    const std::string name = DeviceBoardFiles::FileName(DEVICE_A, "../../etc/passwd");
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find("passwd"), std::string::npos);
    // Names that differ only in case are different players and need different files, as does one
    // player on two devices.
    EXPECT_NE(DeviceBoardFiles::FileName(DEVICE_A, "ana"), DeviceBoardFiles::FileName(DEVICE_A, "Ana"));
    EXPECT_NE(DeviceBoardFiles::FileName(DEVICE_A, "ana"), DeviceBoardFiles::FileName(DEVICE_B, "ana"));
    EXPECT_TRUE(name.ends_with(DeviceBoardFiles::EXTENSION));
}

TEST(BoardFiles, LinesThatAreNoReportsAreSkippedAndACutShortLastLineWaits) {
    const std::string good = DeviceBoardFiles::Line(Rec(DEVICE_A, "ana", 12, 1));
    // The reason is printed when a check fails, as the loop would otherwise not tell which line it
    // was.
    struct Case {
        const char* why;
        std::string line;
    };
    // The tab-separated fields are format, device, player, board, value, sequence number and time;
    // most cases spoil just one of them. The binary case passes its length of 4, because its first
    // byte is a zero that would end a C string.
    const Case bad[] = {
        {"another format", "wl2\t00000000000000aa\tana\tdistance\t1\t2\t3\n"},
        {"a device id that is not ours", "wl1\tDEVICE\tana\tdistance\t1\t2\t3\n"},
        {"no valid player name", "wl1\t00000000000000aa\t../x\tdistance\t1\t2\t3\n"},
        {"an unknown board", "wl1\t00000000000000aa\tana\tcoins\t1\t2\t3\n"},
        {"a negative value", "wl1\t00000000000000aa\tana\tdistance\t-1\t2\t3\n"},
        {"no number", "wl1\t00000000000000aa\tana\tdistance\t12x\t2\t3\n"},
        {"a number past 64 bits", "wl1\t00000000000000aa\tana\tdistance\t99999999999999999999\t2\t3\n"},
        {"a sequence number of 0", "wl1\t00000000000000aa\tana\tdistance\t1\t0\t3\n"},
        {"a sequence number no device counts to",
         "wl1\t00000000000000aa\tana\tdistance\t1\t9223372036854775807\t3\n"},
        {"a field too many", "wl1\t00000000000000aa\tana\tdistance\t1\t2\t3\t4\n"},
        {"a field too few", "wl1\t00000000000000aa\tana\tdistance\t1\t2\n"},
        {"far too long", std::string(DeviceBoardFiles::MAX_LINE + 1, 'w') + "\n"},
        {"binary garbage", std::string("\0\xff\t\x01", 4) + "\n"},
    };
    for (const Case& c : bad) {
        // The good line on either side shows that parsing picks up again after the bad one. Both
        // copies come back as rows: Parse doesn't drop repeats, that is left to the merge.
        const auto p = DeviceBoardFiles::Parse(good + c.line + good, 0, BOARDS);
        EXPECT_EQ(p.badLines, 1) << c.why;
        EXPECT_EQ(p.batch.rows.size(), 2u) << c.why;
    }
    // The line still being written is left for the next read.
    const std::string cut = good + good.substr(0, 20);
    const auto p = DeviceBoardFiles::Parse(cut, 0, BOARDS);
    EXPECT_EQ(p.batch.rows.size(), 1u);
    EXPECT_EQ(p.badLines, 0);
    // The end is the offset just past the last complete line, not the size of the text, so the
    // next read can start there and see the cut line whole.
    EXPECT_EQ(p.end, good.size());
}

TEST(BoardFiles, AnAppendAfterACutShortLineStartsALineOfItsOwn) {
    test::TempFolder folder;
    const fs::path file = DeviceBoardFiles::FileOf(folder.path(), DEVICE_A, "ana");
    const std::string line = DeviceBoardFiles::Line(Rec(DEVICE_A, "ana", 12, 1));
    ASSERT_TRUE(DeviceBoardFiles::Append(file, line, nullptr));
    std::ofstream(file, std::ios::app) << "wl1\t0000";  // a device stopped mid-line
    const std::string next = DeviceBoardFiles::Line(Rec(DEVICE_A, "ana", 30, 2));
    // Append has to notice that the file doesn't end in a newline and add one first. Otherwise the
    // new report would be glued to the fragment and both would be lost as one bad line.
    ASSERT_TRUE(DeviceBoardFiles::Append(file, next, nullptr));
    EXPECT_EQ(Slurp(file), line + "wl1\t0000\n" + next);
    const auto p = DeviceBoardFiles::Parse(Slurp(file), 0, BOARDS);
    EXPECT_EQ(p.batch.rows.size(), 2u);
    // The fragment now ends in a newline, so it is no longer waited for but counted as a bad line.
    EXPECT_EQ(p.badLines, 1);
}

// Adds a cloud folder next to the database, so that a test can play several devices whose files
// are merged into one store.
class BoardMerge : public BoardStore {
protected:
    fs::path cloud() const { return folder.path() / "cloud"; }
    // Writes one line for each value, numbered from 1 in every call. A second call for the same
    // device would repeat its numbers, so later reports are appended with a number given by hand.
    // With a fileName the lines go under that name, while the device and player inside them stay
    // the same.
    void Write(const char* device, const std::string& player, std::initializer_list<std::int64_t> values,
               const std::string& fileName = {}) {
        const fs::path file = fileName.empty() ? DeviceBoardFiles::FileOf(cloud(), device, player)
                                               : cloud() / DeviceBoardFiles::FOLDER / fileName;
        fs::create_directories(file.parent_path());
        std::int64_t seq = 0;
        std::ofstream out(file, std::ios::app);
        for (std::int64_t v : values) out << DeviceBoardFiles::Line(Rec(device, player, v, ++seq));
    }
    DeviceBoardFiles::MergeResult Merge() { return DeviceBoardFiles::MergeFolder(cloud(), store, BOARDS); }
};

TEST_F(BoardMerge, EveryDevicesFileJoinsTheBoardsAndEachReportCountsOnce) {
    Write(DEVICE_A, "ana", {10, 70});
    Write(DEVICE_B, "bo", {50});
    auto m = Merge();
    EXPECT_EQ(m.added, 3);
    EXPECT_EQ(m.files, 2);
    EXPECT_EQ(store.Read("distance", 20, "ana").own->value, 70);
    // Merged again: the same reports are there already.
    EXPECT_EQ(Merge().added, 0);
    // A sync tool's conflict copy repeats what its original holds.
    fs::copy_file(DeviceBoardFiles::FileOf(cloud(), DEVICE_A, "ana"),
                  cloud() / DeviceBoardFiles::FOLDER / "copy (conflicted copy 2026-01-02).scores");
    // The copy has a new name, but its lines carry the same devices and sequence numbers, so none
    // of them is a new report.
    EXPECT_EQ(Merge().added, 0);
    EXPECT_EQ(store.reportCount(), 3);
    // Reports appended since: only they are new.
    std::ofstream(DeviceBoardFiles::FileOf(cloud(), DEVICE_B, "bo"), std::ios::app)
        << DeviceBoardFiles::Line(Rec(DEVICE_B, "bo", 90, 2));
    m = Merge();
    EXPECT_EQ(m.added, 1);
    const BoardView v = store.Read("distance", 20, "ana");
    ASSERT_EQ(v.top.size(), 2u);
    EXPECT_EQ(v.top[0].player, "bo");
    EXPECT_EQ(v.top[0].value, 90);
    // bo's 90, appended with sequence number 2 after the 50, now beats ana's 70.
    EXPECT_EQ(v.own->rank, 2);
}

// Names of any script go through the device files and the database as typed;
// the longest (16 characters of four bytes each) still makes a file name a
// file system takes.
TEST_F(BoardMerge, NamesOfOtherScriptsComeBackAsTyped) {
    const std::string longest = [] {
        std::string s;
        // This character takes four bytes in UTF-8, so the whole name is 64 bytes before it is
        // encoded for the file name.
        for (int i = 0; i < 16; ++i) s += "\U00020000";
        return s;
    }();
    const std::string names[] = {"Kapitän Łódź", "王小明", "محمد", longest};
    const char* devices[] = {DEVICE_A, DEVICE_B, "00000000000000cc", "00000000000000dd"};
    for (int i = 0; i < 4; ++i) {
        // Write numbers from 1 each time, so each name gets a device of its own and no two reports
        // share a device and number.
        Write(devices[i], names[i], {10 + i});
        // 255 bytes is the usual limit for one file name.
        EXPECT_LE(DeviceBoardFiles::FileName(devices[i], names[i]).size(), 255u) << names[i];
    }
    const auto m = Merge();
    EXPECT_EQ(m.added, 4);
    const BoardView v = store.Read("distance", 20, names[0]);
    ASSERT_EQ(v.top.size(), 4u);
    // The values rise from 10 to 13 with the index, so the board lists the names in reverse:
    // names[3] is at the top and names[0] last.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v.top[static_cast<std::size_t>(3 - i)].player, names[i]);
    ASSERT_TRUE(v.own);
    EXPECT_EQ(v.own->value, 10);
}

TEST_F(BoardMerge, ThisDevicesOwnReportsComeBackFromItsFilesIntoANewDatabase) {
    Report("ana", 10);
    const auto r = store.Report(DEVICE_A, "ana", "distance", 44, 1000, &error);
    ASSERT_TRUE(r);
    const fs::path file = DeviceBoardFiles::FileOf(cloud(), DEVICE_A, "ana");
    // Only the second report, with sequence number 2, goes into the file. No cloud folder exists
    // yet, so Append also has to make it.
    ASSERT_TRUE(DeviceBoardFiles::Append(file, DeviceBoardFiles::Line(*r), nullptr));
    // Own reports already stored are not stored again.
    EXPECT_EQ(Merge().added, 0);
    store.Close();
    ASSERT_TRUE(store.Open(folder.path() / "second.db", &error)) << error;
    // The new database gets back the one report the file holds. The next number must be 3, one
    // past the highest that came back, and not 2 as a count of the stored reports would give.
    EXPECT_EQ(Merge().added, 1);
    EXPECT_EQ(store.Read("distance", 20, "ana").own->value, 44);
    // The next report of this device numbers on after what came back.
    EXPECT_EQ(store.Report(DEVICE_A, "ana", "distance", 1, 1000, &error)->seq, 3);
}

TEST_F(BoardMerge, DamagedAndStrangeFilesNeverStopTheMerge) {
    Write(DEVICE_A, "ana", {10});
    const fs::path dir = cloud() / DeviceBoardFiles::FOLDER;
    std::ofstream(dir / "garbage.scores") << "not\na\nleaderboard\n";
    // A folder with the right extension must be passed over, not opened as a file.
    fs::create_directories(dir / "folder.scores");
    // The line itself is valid, so only the extension keeps bo off the board: had it been read,
    // two reports would have been added.
    std::ofstream(dir / "notes.txt") << DeviceBoardFiles::Line(Rec(DEVICE_B, "bo", 99, 1));
    const auto m = Merge();
    EXPECT_EQ(m.added, 1);
    // The three lines of garbage.scores, each counted by itself.
    EXPECT_EQ(m.badLines, 3);
    EXPECT_EQ(store.Read("distance", 20, "").top.size(), 1u) << "only .scores files are device files";
    // A file replaced by a shorter one is read again from its start.
    fs::resize_file(dir / "garbage.scores", 0);
    Write(DEVICE_B, "bo", {5}, "garbage.scores");
    EXPECT_EQ(Merge().added, 1);
}

}  // namespace
}  // namespace wl::gameservices
