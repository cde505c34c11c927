// The reminder schedule file: what is saved reads back the same, and a
// damaged file is reported, kept aside whole and read as an empty schedule.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit/notifications/ScheduleFile.h"
#include "tests/support/TempFolder.h"

namespace wl::notifications {
namespace {

// Reads the whole file unchanged; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReminderSchedule, WhatIsSavedReadsBackTheSame) {
    wl::test::TempFolder dir;
    const auto file = dir.path() / "reminders.json";
    // Picked for what a writer could spoil: quotes, a backslash, a line break, a percent sign, a
    // fraction of a second, and empty or zero fields. The .5 has an exact binary form, so
    // comparing with == is sound.
    const std::vector<Pending> pending = {{{"Need to relax?", "Come take a break \"now\" \\ \n%s"}, 1798298836.5, 86400},
                                          {{"", ""}, 0, 0}};
    std::string error;
    ASSERT_TRUE(ScheduleFile::Save(file, pending, &error)) << error;
    const ScheduleFile::Loaded loaded = ScheduleFile::Load(file);
    EXPECT_EQ(loaded.problem, "");
    EXPECT_EQ(loaded.pending, pending);
}

// No file is the normal state before anything is saved, so it must not be reported the way a
// damaged one is.
TEST(ReminderSchedule, AMissingFileIsAnEmptyScheduleWithoutComplaint) {
    wl::test::TempFolder dir;
    const ScheduleFile::Loaded loaded = ScheduleFile::Load(dir.path() / "reminders.json");
    EXPECT_TRUE(loaded.pending.empty());
    EXPECT_EQ(loaded.problem, "");
}

TEST(ReminderSchedule, ADamagedFileIsReportedKeptAsideWholeAndReadAsEmpty) {
    // Pairs each damaged text with a part of the message it must cause. Where the JSON parses, the
    // message names the entry and field, as in pending[0]: due for a due time of -1. The number
    // 1e999 is too large for a double and is reported as damage to the whole file.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"{\"pending\": [", "reminders.json is damaged"},
        {"[]", "\"pending\" list"},
        {R"({"pending": [{"title": 1, "body": "b", "due": 1, "repeatSeconds": 0}]})", "pending[0]: title"},
        {R"({"pending": [{"title": "t", "body": "b", "due": -1, "repeatSeconds": 0}]})", "pending[0]: due"},
        {R"({"pending": [{"title": "t", "body": "b", "due": 1}]})", "repeatSeconds"},
        {R"({"pending": [{"title": "t", "body": "b", "due": 1e999, "repeatSeconds": 0}]})", "reminders.json is damaged"},
        {"\x01\xff", "reminders.json is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new folder for each case, so the count of entries below sees this case's file alone.
        wl::test::TempFolder dir;
        const auto file = dir.path() / "reminders.json";
        std::ofstream(file) << c.text;
        const ScheduleFile::Loaded loaded = ScheduleFile::Load(file);
        EXPECT_TRUE(loaded.pending.empty());
        EXPECT_NE(loaded.problem.find(c.says), std::string::npos) << loaded.problem;
        EXPECT_NE(loaded.problem.find("kept as"), std::string::npos) << loaded.problem;
        // The file is moved, not copied: its old name is free for a fresh schedule.
        EXPECT_FALSE(std::filesystem::exists(file));
        const auto entries = wl::test::TempFolder::Entries(dir.path());
        ASSERT_EQ(entries.size(), 1u);
        // A reverse search limited to position 0 tests for a prefix; what follows it in the name
        // is left open.
        EXPECT_EQ(entries[0].rfind("reminders.json.corrupt-", 0), 0u) << entries[0];
        // The bytes must survive unchanged, so nothing the player had is lost.
        EXPECT_EQ(ReadFile(dir.path() / entries[0]), c.text);
    }
}

TEST(ReminderSchedule, AFileTooLargeOrWithTooManyRemindersIsDamaged) {
    wl::test::TempFolder dir;
    const auto file = dir.path() / "reminders.json";
    // One byte over the limit.
    std::ofstream(file) << std::string(ScheduleFile::MAX_BYTES + 1, ' ');
    EXPECT_NE(ScheduleFile::Load(file).problem.find("damaged"), std::string::npos);

    std::string many = R"({"pending": [)";
    // Runs up to and including MAX_PENDING, which makes one entry too many. Each entry is valid in
    // itself, so the count alone must be refused.
    for (std::size_t i = 0; i <= ScheduleFile::MAX_PENDING; ++i)
        many += std::string(i ? "," : "") + R"({"title": "t", "body": "b", "due": 1, "repeatSeconds": 0})";
    std::string error;
    // Calls Parse directly, as the limit's own message is wanted and no file is needed for that.
    EXPECT_FALSE(ScheduleFile::Parse(many + "]}", &error));
    EXPECT_NE(error.find("more than"), std::string::npos);
}

// The notifier may run while the game owns the schedule, so it reads with moveAside off: the
// damage is still reported, but the file keeps its name.
TEST(ReminderSchedule, TheNotifiersReadLeavesADamagedFileWhereItIs) {
    wl::test::TempFolder dir;
    const auto file = dir.path() / "reminders.json";
    std::ofstream(file) << "{";
    EXPECT_NE(ScheduleFile::Load(file, /*moveAside=*/false).problem, "");
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace wl::notifications
