/*
 * Drives the economy's save file through starts, saves and failures, and checks what is left on
 * disk, what state is in play and what was logged. A test usually plants bytes at the save path or
 * makes disk calls fail, then calls Start(), which puts a new file layer under the Economy facade,
 * and then compares the file with what Economy::Save() should have left. The clock, the log and
 * the disk hooks are shared state: a test that starts more than once clears the log between
 * starts, and a hook has to be taken off again before the steps that need a working disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/base/WallClock.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskCalls.h"
#include "kit/economy/Economy.h"
#include "kit/economy/FileDataLayer.h"
#include "kit/economy/StateSerializer.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/AsideName.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextScan.h"
#include "tests/kit/economy/EconomyTest.h"

using namespace wl;
using namespace wl::economy;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, a save path in it and a clock it can set. The clock
// function reads the member through this, so changing now takes effect at the next save.
class FileDataLayerTest : public wl::economy::test::EconomyTest {
protected:
    // The calendar clock stands still unless a test moves it.
    FileDataLayerTest() { WallClock::source = [this] { return now; }; }
    // Each call makes a new FileDataLayer, so nothing an earlier layer remembered about the file
    // carries over and the state has to come from the disk.
    void Start() { Economy::Initialise(catalog, std::make_shared<FileDataLayer>(file)); }

    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // the next line runs. An existing file is truncated, and binary mode keeps the contents exact.
    static void WriteRaw(const fs::path& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }
    // Finds the saves that were moved aside by the prefix of their names; the rest of the name
    // differs from one to the next.
    std::vector<std::string> CorruptFiles() const {
        std::vector<std::string> names;
        for (const auto& name : wl::test::TempFolder::Entries(temp.path()))
            if (name.starts_with("economy-data.corrupt-")) names.push_back(name);
        return names;
    }

    // Has to be declared before file, whose initialiser takes its path from it.
    wl::test::TempFolder temp;
    fs::path file = temp.path() / "economy-data";
    // Seconds, with a half that a double holds exactly: it comes out as 1798000000500 milliseconds
    // in a save, so a time cut to whole seconds would be noticed.
    double now = 1798000000.5;
};

// Balances are given with gems first and come out by key, while items keep the order they were
// given in, 3 before 1.
TEST_F(FileDataLayerTest, TheSaveIsCompactSortedJson) {
    EconomyState state;
    state.balances = {{"gems", 2}, {"coins", 1}};
    state.items = {{3, "raft"}, {1, "canoe"}};
    state.nextItemId = 4;
    EXPECT_EQ(StateSerializer::Serialize(state),
              R"({"balances":{"coins":1,"gems":2},"format":1,)"
              R"("items":[{"definition":"raft","id":3},{"definition":"canoe","id":1}],"nextItemId":4})");
}

TEST_F(FileDataLayerTest, ProgressSurvivesARestartByteForByte) {
    Start();
    EXPECT_EQ(Economy::CurrentState(), EconomyState::Initial(*catalog));
    // 9223372036854775806 needs 63 bits and a double keeps 53, so a balance that went through a
    // double on its way to the file or back would come out changed.
    Economy::wallet().SetBalance("coins", std::numeric_limits<std::int64_t>::max() - 1);
    ASSERT_TRUE(Economy::BeginTransaction("buy-canoe").isFulfilled());
    ASSERT_TRUE(Economy::BeginTransaction("upgrade-magnet").isFulfilled());
    // Takes out an item of the initial state, so the next id can no longer be worked out from the
    // number of items and has to come from the file.
    Economy::inventory().RemoveItem(1);
    const EconomyState played = Economy::CurrentState();

    const auto saved = Economy::Save();
    ASSERT_TRUE(saved.isFulfilled()) << saved.error();
    const std::string bytes = AtomicFile::ReadAll(file).value();
    // The clock's 1798000000.5 seconds become 1798000000500 milliseconds in the written text.
    EXPECT_EQ(bytes, StateSerializer::Serialize(played, 1798000000500));
    EXPECT_EQ(StateSerializer::ProgressTime(bytes), 1798000000500);

    // Saving what the file holds, later, leaves it and its progress time alone.
    now += 3600;
    // Dropping the running economy first means that the state compared below can only have come
    // from the file.
    Economy::Uninitialise();
    Start();
    EXPECT_EQ(Economy::CurrentState(), played);
    // Equal bytes would not tell a skipped write from a repeated one; the file's write time does.
    const auto before = fs::last_write_time(file);
    ASSERT_TRUE(Economy::Save().isFulfilled());
    EXPECT_EQ(AtomicFile::ReadAll(file), bytes);
    EXPECT_EQ(fs::last_write_time(file), before);
    // Ids carry on after the restart instead of starting again.
    EXPECT_EQ(Economy::inventory().AddItem("canoe")->id, played.nextItemId);
    ASSERT_TRUE(Economy::Save().isFulfilled());
    // 1798000000.5 plus the 3600 seconds added above gives 1798003600.5, and the added canoe is
    // what makes this save a new one.
    EXPECT_EQ(StateSerializer::ProgressTime(AtomicFile::ReadAll(file).value()), 1798003600500) << "new progress, new time";
    EXPECT_TRUE(log.empty()) << log.front().second;
}

TEST_F(FileDataLayerTest, TheProgressTimeIsReadOnlyFromASaveThatHoldsOne) {
    // Serialised without a time, so the text has no progress entry at all.
    const std::string save = StateSerializer::Serialize(EconomyState::Initial(*catalog));
    const struct {
        std::string text;
        // Empty when the text holds no usable time. Zero is a time like others, so the two must
        // not be mixed up.
        std::optional<std::int64_t> time;
    } cases[] = {
        {save, std::nullopt},
        {StateSerializer::Serialize(EconomyState::Initial(*catalog), 0), 0},
        {StateSerializer::Serialize(EconomyState::Initial(*catalog), 1798000000500), 1798000000500},
        {R"({"progress":-5})", std::nullopt},
        {R"({"progress":18446744073709551615})", std::nullopt},
        {R"({"progress":"1798000000500"})", std::nullopt},
        {R"({"progress":1.5})", std::nullopt},
        {R"({"progress":17980)", std::nullopt},
        {"[1798000000500]", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(StateSerializer::ProgressTime(c.text), c.time) << c.text;
    // Readers that do not know it pass over it.
    std::string error;
    // Index 2 is the entry with a real time; a case put in before it would shift what is read
    // here.
    EXPECT_EQ(StateSerializer::Deserialize(cases[2].text, *catalog, &error), EconomyState::Initial(*catalog)) << error;
}

// The name labels the trace, the contents are planted as the save, and the reason is a part of the
// error message that must be logged.
struct Damaged {
    const char* name;
    std::string contents;
    std::string reason;
};

TEST_F(FileDataLayerTest, ADamagedSaveIsMovedAsideReportedAndPlayStartsOver) {
    EconomyState good = EconomyState::Initial(*catalog);
    const std::string valid = StateSerializer::Serialize(good);
    // Parses the valid save anew for each call, so one case's edit does not carry into the next
    // and each text has just the fault it is named for.
    auto spoiled = [&](const std::function<void(json&)>& spoil) {
        json j = json::parse(valid);
        spoil(j);
        return j.dump();
    };
    // The number beyond a double is put in by replacing text, because a json value edited in
    // memory could not hold it. The oversized case adds spaces, which JSON permits after a
    // document, so the contents stay well-formed.
    const std::vector<Damaged> cases = {
        {"truncated", valid.substr(0, valid.size() / 2), "not JSON"},
        {"empty", "", "not JSON"},
        {"not JSON", "coins=100\n", "not JSON"},
        {"balance of the wrong type", spoiled([](json& j) { j["balances"]["coins"] = "ten"; }),
         "balance of coins must be a number, not string"},
        {"items of the wrong type", spoiled([](json& j) { j["items"] = json::object(); }),
         "\"items\" must be an array, not object"},
        // One changed byte of a real save: no double holds this number.
        {"number beyond a double", wl::test::Replaced(valid, "\"coins\":100", "\"coins\":5e1206"), "number overflow"},
        {"nested too deep", spoiled([](json& j) { j["balances"]["rubies"] = json::parse(std::string(100, '[') + std::string(100, ']')); }),
         "nested deeper than 64 levels"},
        // Otherwise a valid save: its size alone is the damage.
        {"larger than a save can be", valid + std::string(StateSerializer::MAX_BYTES, ' '),
         "larger than the 2097152 bytes"},
        {"more items than a save can hold", spoiled([](json& j) {
             // One item above the limit of 5000, with unique ids and a next id above them all, so
             // the count is the one rule broken.
             j["items"] = json::array();
             for (int id = 1; id <= 5001; ++id) j["items"].push_back({{"definition", "raft"}, {"id", id}});
             j["nextItemId"] = 5002;
         }),
         "more than the 5000 items a save can hold"},
        {"more balances than a save can hold", spoiled([](json& j) {
             // 500 new names on top of the balances the valid save already has go past the limit
             // of 500.
             for (int i = 0; i < 500; ++i) j["balances"]["currency" + std::to_string(i)] = i;
         }),
         "more than the 500 balances a save can hold"},
        {"more values than a save can hold", spoiled([](json& j) {
             // 400 added balances stay under the limit for balances, but 400 times 50 numbers is
             // 20000 and the rest of the save takes the total over the limit for values.
             for (int i = 0; i < 400; ++i) j["balances"]["currency" + std::to_string(i)] = std::vector<int>(50, 1);
         }),
         "more than the 20000 values"},
        {"negative balance", spoiled([](json& j) { j["balances"]["gems"] = -5; }), "balance of gems is negative (-5)"},
        {"balance beyond 64 bits", spoiled([](json& j) { j["balances"]["coins"] = 9223372036854775808ull; }),
         "balance of coins is out of range (9223372036854775808)"},
        {"repeated item id", spoiled([](json& j) { j["items"].push_back(j["items"][0]); }), "item id 1 appears twice"},
        {"missing next id", spoiled([](json& j) { j.erase("nextItemId"); }), "the save has no \"nextItemId\""},
        {"another format", spoiled([](json& j) { j["format"] = 7; }), "format 7 is not the one this game reads"},
    };
    // The names already accounted for. The folder is not emptied between cases, so each case must
    // add one name: the third expects 2 + 1 = 3.
    std::set<std::string> moved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(file, c.contents);
        // Cleared before the start, so that the single error counted below belongs to this case.
        log.clear();
        Start();

        EXPECT_EQ(Economy::CurrentState(), good);
        EXPECT_FALSE(fs::exists(file));
        const auto names = CorruptFiles();
        ASSERT_EQ(names.size(), moved.size() + 1) << "an earlier damaged save was overwritten";
        // The one name not seen in an earlier round is this case's file.
        std::string aside;
        for (const auto& n : names)
            if (!moved.contains(n)) aside = n;
        moved.insert(aside);
        EXPECT_TRUE(wl::test::IsAsideName(aside, "economy-data")) << aside;
        // The damaged bytes are kept unchanged, so a player's file can still be looked at or
        // recovered by hand.
        EXPECT_EQ(AtomicFile::ReadAll(temp.path() / aside), c.contents);

        const auto errors = Messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(file.string()));
        EXPECT_THAT(errors[0], HasSubstr(c.reason));
        EXPECT_THAT(errors[0], HasSubstr(aside));
    }

    // Play goes on and saves normally afterwards.
    ASSERT_TRUE(Economy::Save().isFulfilled());
    // Drops the last case's error, so an empty log shows that the save just written loads without
    // complaint.
    log.clear();
    Start();
    EXPECT_TRUE(log.empty());
}

// A later version's save: what this catalog knows is loaded, the rest stays
// in the file exactly as it was through every save.
TEST_F(FileDataLayerTest, EntriesOfALaterVersionAreLoadedAroundAndKeptAcrossSaves) {
    // An item with a definition this catalog lacks and a field of its own, which has to survive
    // along with the rest of it.
    const json yacht = json::parse(R"({"definition":"yacht","id":5,"paint":{"hull":"red"}})");
    // Two currencies are unknown: rubies is a plain number and stars is an object, a form that a
    // known balance may not have.
    WriteRaw(file, json{{"balances", {{"coins", 40}, {"gems", 2}, {"rubies", 3}, {"stars", {{"season", 2}}}}},
                        {"format", 1},
                        {"items", json::array({{{"definition", "raft"}, {"id", 1}}, yacht})},
                        {"nextItemId", 6}}
                       .dump());
    Start();
    EXPECT_EQ(Economy::wallet().GetBalance("coins"), 40);
    EXPECT_EQ(Economy::inventory().CountOf("raft"), 1);
    EXPECT_TRUE(CorruptFiles().empty()) << "not treated as damaged";
    EXPECT_TRUE(Messages(LogType::Error).empty());
    const auto warnings = Messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u) << "one warning for all of them";
    EXPECT_THAT(warnings[0], HasSubstr("rubies"));
    EXPECT_THAT(warnings[0], HasSubstr("stars"));
    EXPECT_THAT(warnings[0], HasSubstr("yacht"));

    Economy::wallet().AddBalance("coins", 2);
    // The yacht with id 5 is not in the inventory, yet the file's next id of 6 is honoured, so the
    // canoe cannot take 5.
    EXPECT_EQ(Economy::inventory().AddItem("canoe")->id, 6u) << "new ids stay clear of the unknown items'";
    ASSERT_TRUE(Economy::Save().isFulfilled());
    const json saved = json::parse(AtomicFile::ReadAll(file).value());
    EXPECT_EQ(saved["balances"], json::parse(R"({"coins":42,"gems":2,"rubies":3,"stars":{"season":2}})"));
    // The known items come first, the new canoe among them, and the unknown one follows with all
    // its fields.
    EXPECT_EQ(saved["items"], json::parse(R"([{"definition":"raft","id":1},{"definition":"canoe","id":6},)"
                                          R"({"definition":"yacht","id":5,"paint":{"hull":"red"}}])"));
    EXPECT_EQ(saved["nextItemId"], 7);

    // A second launch of this version keeps them too, byte for byte.
    const std::string bytes = saved.dump();
    Economy::Uninitialise();
    Start();
    ASSERT_TRUE(Economy::Save().isFulfilled());
    // The expected bytes are a dump of the parsed file, so this also shows that the file has the
    // compact, sorted form a dump gives.
    EXPECT_EQ(AtomicFile::ReadAll(file), bytes);

    // An unknown item is still held to the save's rules.
    json clash = saved;
    // Index 2 is the yacht, and id 1 belongs to the raft. The unknown definition does not excuse
    // the clash: the whole save is set aside.
    clash["items"][2]["id"] = 1;
    WriteRaw(file, clash.dump());
    log.clear();
    Start();
    EXPECT_THAT(Messages(LogType::Error), ElementsAre(HasSubstr("item id 1 appears twice")));
    EXPECT_EQ(CorruptFiles().size(), 1u);
}

TEST_F(FileDataLayerTest, AFailedSaveIsReportedAndKeepsTheEarlierFile) {
    Start();
    ASSERT_TRUE(Economy::Save().isFulfilled());
    const std::string before = AtomicFile::ReadAll(file).value();
    // A state equal to the one on disk is not written again, so without this change the save would
    // not reach the failing write.
    Economy::wallet().AddBalance("coins", 1);

    // Stands in for the write call and answers as a full disk does: -1 with errno set to ENOSPC.
    DiskCalls::writeHook = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    const auto full = Economy::Save();
    // The hook is shared by the whole process, so it is taken off before anything else has to
    // write.
    DiskCalls::writeHook = nullptr;
    EXPECT_TRUE(full.isDone());
    EXPECT_FALSE(full.isFulfilled());
    EXPECT_THAT(full.error(), HasSubstr("could not write " + file.string()));
    EXPECT_EQ(AtomicFile::ReadAll(file), before);

    // The save path is a regular file, so nothing can be created beneath it; the error must come
    // through with flushing turned off too.
    FileDataLayer unflushed(temp.path() / "economy-data" / "inside-a-file");
    unflushed.SetFlushToDisk(false);
    EXPECT_THAT(unflushed.Save(Economy::CurrentState()).error(), HasSubstr("could not write"));
}

TEST_F(FileDataLayerTest, EveryCallOfASaveThatFailsKeepsTheEarlierSaveWhole) {
    Start();
    // The walk is given three steps: write an earlier save with 7 coins, try to replace it with 8,
    // and judge the text found afterwards.
    wl::test::SaveUnderTest s;
    s.file = file;
    s.writePrevious = [&] {
        Economy::wallet().SetBalance("coins", 7);
        // A failed assertion here leaves the lambda alone, not the test around it.
        ASSERT_TRUE(Economy::Save().isFulfilled());
    };
    s.save = [&] {
        Economy::wallet().SetBalance("coins", 8);
        return Economy::Save().isFulfilled();
    };
    s.loadable = [&](const std::string& text) {
        std::string error;
        const auto state = StateSerializer::Deserialize(text, *catalog, &error);
        // Both 7 and 8 pass, since a failed call may leave the old save or the finished new one,
        // but a text that does not parse fails.
        return state && state->balances.at("coins") >= 7;
    };
    std::size_t calls = 0;
    const int runs = wl::test::WalkSave(s, &calls);
    EXPECT_EQ(runs, 6 * static_cast<int>(calls));
    // Seven disk calls for one save, at six runs each, makes 42 runs. A change to the calls a save
    // makes has to change this number.
    EXPECT_EQ(calls, 7u);
}

// What the next start would refuse as damaged never replaces a good save.
TEST_F(FileDataLayerTest, AStateBeyondWhatASaveCanHoldIsNotSaved) {
    Start();
    ASSERT_TRUE(Economy::Save().isFulfilled());
    const std::string before = AtomicFile::ReadAll(file).value();
    EconomyState state = Economy::CurrentState();
    // Ids from 1000 keep clear of the initial items, and the loop stops at MAX_ITEMS + 1 items,
    // the smallest number that must be refused.
    for (std::uint64_t id = 1000; state.items.size() <= StateSerializer::MAX_ITEMS; ++id)
        state.items.push_back({id, "raft"});
    // Above every id handed out in the loop, so the next id is valid and the number of items
    // remains the reason for the refusal.
    state.nextItemId = 1000 + state.items.size();
    FileDataLayer layer(file);
    EXPECT_THAT(layer.Save(state).error(), HasSubstr("more items or balances than a save can hold"));
    EXPECT_EQ(AtomicFile::ReadAll(file), before);
}

// A damaged save the failing disk will not let us move aside is kept where
// it is, and never written over.
TEST_F(FileDataLayerTest, ADamagedSaveThatCannotBeMovedAsideIsKept) {
    WriteRaw(file, "{ damaged");
    // Armed just before the start, so the failure falls on the attempt to move the damaged save
    // aside.
    DiskCalls::Arm({1, EIO, false});
    Start();
    // The disk works again from here, so the refusal to save below is the layer's own decision and
    // not another disk error.
    DiskCalls::Disarm();
    EXPECT_THAT(Messages(LogType::Error), ElementsAre(HasSubstr("could not be moved aside (Input/output error)")));
    EXPECT_EQ(AtomicFile::ReadAll(file), "{ damaged");
    Economy::wallet().AddBalance("coins", 1);
    EXPECT_THAT(Economy::Save().error(), HasSubstr("not saving over the earlier save"));
    EXPECT_EQ(AtomicFile::ReadAll(file), "{ damaged");
}

// A FIFO would block a plain open until something wrote to it: start-up
// would hang for ever.
TEST_F(FileDataLayerTest, AFifoInPlaceOfTheSaveIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    ::alarm(20);
    // If opening the FIFO blocks, the alarm set above ends the process after 20 seconds instead of
    // leaving the run hanging; the call below cancels it.
    Start();
    ::alarm(0);
    EXPECT_THAT(Messages(LogType::Error), ElementsAre(HasSubstr("not a regular file")));
    Economy::wallet().AddBalance("coins", 1);
    EXPECT_THAT(Economy::Save().error(), HasSubstr("not saving over"));
    EXPECT_TRUE(fs::is_fifo(file)) << "left as it is";
}

TEST_F(FileDataLayerTest, ASaveThatCannotBeReadIsNeverWrittenOver) {
    // A folder at the save path exists but cannot be read as a file. It is not treated as damaged
    // contents: the error is about reading, and it stays in place.
    fs::create_directories(file);
    WriteRaw(file / "keep", "someone's progress");
    Start();
    EXPECT_EQ(Economy::CurrentState(), EconomyState::Initial(*catalog));
    EXPECT_THAT(Messages(LogType::Error), ElementsAre(HasSubstr("could not read " + file.string())));

    EXPECT_THAT(Economy::Save().error(), HasSubstr("not saving over the earlier save"));
    EXPECT_EQ(AtomicFile::ReadAll(file / "keep"), "someone's progress");
}

// A child saves two big states in turn; the parent kills it at random moments.
// Whatever the moment, the file must load as one whole state.
TEST_F(FileDataLayerTest, KillingTheGameMidSaveLeavesOneWholeState) {
    // Ids divisible by 3 are magnets and the rest are the given boat. The two states differ in
    // coins and in boat, and so in length, so a mixture of them equals neither.
    auto big = [](std::int64_t coins, const char* boat) {
        EconomyState s;
        s.balances = {{"coins", coins}, {"gems", 7}};
        for (std::uint64_t id = 1; id <= 3000; ++id) s.items.push_back({id, id % 3 ? boat : "magnet-level"});
        s.nextItemId = 3001;
        return s;
    };
    const EconomyState first = big(1111, "canoe"), second = big(2222222, "speedboat");
    FileDataLayer layer(file);
    ASSERT_TRUE(layer.Save(first).isFulfilled());

    // The fixed seed repeats the same delays in each run; where in a save the kill lands still
    // depends on the machine.
    std::mt19937 rng(20240612);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int sawFirst = 0, sawSecond = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        wl::test::ChildProcess child = wl::test::ChildProcess::Fork([&](int saved) {
            // A game of its own: the parent's layer knows only its own last save,
            // and would skip a state it believes is on disk already.
            FileDataLayer writer(file);
            // Even rounds begin with the second state and odd rounds with the first, and the child
            // then alternates until it is killed.
            for (bool writeSecond = round % 2 == 0;; writeSecond = !writeSecond) {
                // Leaving by _exit skips the destructors and exit handlers copied from the parent,
                // among them the one for the shared temporary folder.
                if (!writer.Save(writeSecond ? second : first).isFulfilled()) ::_exit(1);
                // One byte for each finished save tells the parent that the child is under way.
                if (::write(saved, "s", 1) != 1) ::_exit(2);
            }
        });
        ASSERT_TRUE(child.started());
        const bool ready = child.Readable(10000);
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        // The child is killed and reaped before the assertions, so a failing one does not leave it
        // running and writing.
        child.Signal(SIGKILL);
        const int status = child.Reap();
        ASSERT_TRUE(ready) << "the child never finished a save";
        // A failed save or write in the child ends it with status 1 or 2, which is not a kill and
        // so shows up here.
        ASSERT_TRUE(wl::test::ChildProcess::KilledBy(status, SIGKILL)) << "child exited with " << status;

        std::string error;
        // An unreadable file counts as empty text, which fails to parse below and is reported as a
        // torn save of 0 bytes.
        const std::string onDisk = AtomicFile::ReadAll(file).value_or("");
        const auto loaded = StateSerializer::Deserialize(onDisk, *catalog, &error);
        ASSERT_TRUE(loaded) << "torn save of " << onDisk.size() << " bytes: " << error;
        ASSERT_TRUE(*loaded == first || *loaded == second);
        (*loaded == first ? sawFirst : sawSecond)++;
    }
    // Had one of the states never turned up, the rounds would not have shown one save replacing
    // the other.
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
    EXPECT_TRUE(layer.Load(*catalog));
    EXPECT_TRUE(CorruptFiles().empty());
}

}  // namespace
