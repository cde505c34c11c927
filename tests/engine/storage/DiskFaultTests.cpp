/*
 * Makes individual disk calls fail during a save and checks that the earlier file survives.
 * RecordDiskCalls lists the calls of a good write, DiskCalls::Arm makes a chosen one fail, and
 * WalkSave takes a SaveUnderTest, a set of callbacks that prepare, save and judge the file. The
 * fixture resets the statics around each test and keeps the expected errors off the console.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskCalls.h"
#include "engine/storage/Prefs.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

namespace fs = std::filesystem;

class DiskFaults : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::ResetAll();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Log::SetConsoleEnabled(true);
        Statics::ResetAll();
    }
    TempFolder temp;
};

TEST_F(DiskFaults, AFailingCallStopsTheWriteAndNamesItsReason) {
    const fs::path file = temp.path() / "a.json";
    const auto calls = RecordDiskCalls([&] { ASSERT_TRUE(AtomicFile::WriteAtomic(file, "{}")); });
    std::vector<DiskCalls::Call> kinds;
    for (const auto& c : calls) kinds.push_back(c.call);
    using C = DiskCalls::Call;
    // The order matters: data is synced before the rename, so the new name never points at
    // contents still to be written. Syncing the folder afterwards makes the rename itself last.
    EXPECT_EQ(kinds, (std::vector<C>{C::Open, C::Write, C::Sync, C::Close, C::Rename, C::OpenFolder, C::SyncFolder}));

    for (const int error : DISK_ERRORS) {
        DiskCalls::Arm({2, error, false});
        std::string message;
        EXPECT_FALSE(AtomicFile::WriteAtomic(file, "[]", &message));
        EXPECT_EQ(message, "could not write " + file.string() + ": " + std::strerror(error));
        // A full write makes seven calls with the rename fifth, so stopping at three means the
        // target was never touched.
        EXPECT_EQ(DiskCalls::calls(), 3) << "closed the temporary and stopped there";
    }
}

TEST_F(DiskFaults, EveryCallOfAnAtomicWriteThatFailsKeepsThePreviousFile) {
    for (const bool folderExists : {true, false}) {
        SCOPED_TRACE(folderExists ? "in its folder" : "in a folder still to make");
        const fs::path folder = temp.path() / (folderExists ? "here" : "new");
        const fs::path file = folder / "deep" / "run.json";
        SaveUnderTest s;
        s.file = file;
        // Sets the starting state: an earlier file with run 1, or no folder at all, so that the
        // write has to create it.
        s.writePrevious = [&] {
            if (folderExists) ASSERT_TRUE(AtomicFile::WriteAtomic(file, R"({"run": 1})"));
            else fs::remove_all(folder);
        };
        // The padding puts the key after 100000 spaces, so a file cut short within them lacks it
        // and is refused by the check below. Both versions contain the key, so either whole one is
        // accepted.
        s.save = [&] { return AtomicFile::WriteAtomic(file, std::string(100000, ' ') + R"({"run": 2})"); };
        s.loadable = [](const std::string& text) { return text.find("\"run\"") != std::string::npos; };
        std::size_t calls = 0;
        const int runs = WalkSave(s, &calls);
        // Each disk call accounts for six runs, so seven calls give 42.
        EXPECT_EQ(runs, static_cast<int>(calls) * 6);
        // Seven calls are those recorded in the first test; making the missing folders adds at
        // least one more.
        EXPECT_GE(calls, folderExists ? 7u : 8u);
    }
}

TEST_F(DiskFaults, EveryCallOfAPrefsSaveThatFailsKeepsThePreviousSettingsAndLogsOnce) {
    Application::SetDataDir(temp.path());
    SaveUnderTest s;
    s.file = Prefs::FilePath();
    s.writePrevious = [] {
        Prefs::Load();
        // Clears what an earlier run left in memory, so the previous file holds only best = 1.
        Prefs::DeleteAll();
        Prefs::SetInt("best", 1);
        ASSERT_TRUE(Prefs::Save());
    };
    s.save = [] {
        Prefs::SetInt("best", 2);
        Prefs::SetString("name", "Wakeline");
        // The log's count keeps growing over the runs, so only the difference belongs to this
        // save.
        const int errors = Log::Count(LogType::Error);
        const bool saved = Prefs::Save();
        EXPECT_EQ(Log::Count(LogType::Error) - errors, saved ? 0 : 1);
        return saved;
    };
    // Judges the file through Prefs instead of its text. The old file has best = 1 and the new one
    // 2, so either passes; setting 2 again afterwards puts the changed value back in memory.
    s.loadable = [](const std::string&) {
        Prefs::Load();
        const bool read = Prefs::GetInt("best") >= 1;
        Prefs::SetInt("best", 2);
        return read;
    };
    std::size_t calls = 0;
    const int runs = WalkSave(s, &calls);
    EXPECT_EQ(calls, 7u);
    EXPECT_EQ(runs, 42);
}

}  // namespace
}  // namespace wl::test
