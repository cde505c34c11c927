// The analytics recorder: whole JSON lines in one file per day, batches
// written off the frame, nothing before it is started, and a folder kept
// within its age and size limits; and the report over what it wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Statics.h"
#include "kit/analytics/EventLine.h"
#include "kit/analytics/Recorder.h"
#include "kit/analytics/Report.h"
#include "tests/support/TempFolder.h"

namespace wl::analytics {
namespace {
namespace fs = std::filesystem;

// 2026-12-24T12:00:00Z
constexpr double NOON = 1798113600.0;
constexpr double DAY = 86400.0;

// getline drops the newline and also returns an unfinished last line. A file that is missing gives
// an empty list, so it shows up as a wrong count.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsRecorder : public ::testing::Test {
protected:
    // The recorder's state is static, so it is reset on both sides of each test. The destructor's
    // body runs while the folder member still exists.
    AnalyticsRecorder() { Statics::ResetAll(); }
    ~AnalyticsRecorder() override { Statics::ResetAll(); }
    static void Design(double when, const std::string& id, double value) {
        // The callback adds only the event's own fields; time, session and kind are put in by
        // Record.
        Recorder::Record("design", when, [&](EventLine& line) {
            line.Text("eventId", id);
            line.Number("value", value);
        });
    }
    test::TempFolder folder;
};

TEST_F(AnalyticsRecorder, EventsAreWholeJsonLinesInTheFileOfTheirDayWithTimeSessionAndKind) {
    EXPECT_FALSE(Recorder::Record("design", NOON, [](EventLine&) {})) << "not started: nothing is kept";
    Recorder::Start(folder.path());
    const std::string session = Recorder::sessionId();
    EXPECT_EQ(session.size(), 32u);
    // The quote, newline, backslash and control character must all be escaped: a raw newline would
    // split the event in two and break the one-line count below.
    Design(NOON, "a \"quoted\"\nline\\ \x01", 1.5);
    Design(NOON + DAY, "tomorrow", 2);
    // A worker writes in the background, so the files are read only after Stop has put everything
    // out.
    Recorder::Stop();
    EXPECT_TRUE(fs::is_empty(folder.path()) == false);

    const auto today = Lines(folder.path() / "events-2026-12-24.jsonl");
    const auto tomorrow = Lines(folder.path() / "events-2026-12-25.jsonl");
    ASSERT_EQ(today.size(), 1u);
    ASSERT_EQ(tomorrow.size(), 1u);
    const auto e = nlohmann::json::parse(today[0]);
    EXPECT_EQ(e["time"], "2026-12-24T12:00:00.000Z");
    EXPECT_EQ(e["session"], session);
    EXPECT_EQ(e["kind"], "design");
    EXPECT_EQ(e["eventId"], "a \"quoted\"\nline\\ \x01");
    EXPECT_EQ(e["value"], 1.5);
    EXPECT_EQ(nlohmann::json::parse(tomorrow[0])["eventId"], "tomorrow");

    // Floats as short as they read back; what JSON cannot hold as null; a line too long for its room refused whole.
    char room[160];
    EventLine line(room, sizeof room);
    line.Begin("design", NOON, "s");
    // A float is printed as the shortest text that reads back the same: 0.1, not 0.100000001. NaN
    // has no JSON form and becomes null.
    line.Number("volume", 0.1f);
    line.Number("bad", std::nan(""));
    const std::size_t n = line.End();
    EXPECT_EQ(std::string(room, n), R"({"time":"2026-12-24T12:00:00.000Z","session":"s","kind":"design","volume":0.1,"bad":null})"
                                    "\n");
    // The opening brace and the time field take 34 characters, and the session needs 14 more with
    // its comma, so 40 bytes are too few. End then returns 0 instead of the length of a cut line.
    line.Reset(room, 40);
    line.Begin("design", NOON, "s");
    EXPECT_EQ(line.End(), 0u);
}

TEST_F(AnalyticsRecorder, NothingIsWrittenNotEvenAFolderBeforeItStarts) {
    const fs::path analytics = folder.path() / "analytics";
    Design(NOON, "x", 1);
    // Flush and Stop are called with no Start before them and have to return with nothing done.
    Recorder::Flush();
    Recorder::Stop();
    EXPECT_FALSE(fs::exists(analytics));
    EXPECT_EQ(Recorder::writes(), 0);
    EXPECT_EQ(Recorder::sessionId(), "");
}

TEST_F(AnalyticsRecorder, EventsLoggedTogetherGoOutInOneBatch) {
    Recorder::Start(folder.path());
    for (int i = 0; i < 500; ++i) Design(NOON, "many", i);
    Recorder::Stop();
    EXPECT_EQ(Lines(folder.path() / "events-2026-12-24.jsonl").size(), 500u);
    // Two rather than one, as the worker may take a first batch while the loop still runs, with
    // the rest following at Stop.
    EXPECT_LE(Recorder::writes(), 2) << "a burst is batched, not one write per event";
    EXPECT_EQ(Recorder::dropped(), 0);
}

TEST_F(AnalyticsRecorder, AFullBufferDropsEventsInsteadOfGrowing) {
    Recorder::Start(folder.path());
    const std::string big(1000, 'x');
    long accepted = 0;
    // The worker may write a batch in between; more than twice the buffer
    // cannot all fit either way.
    for (std::size_t i = 0; i < 3 * Recorder::BUFFER_BYTES / 1000; ++i) {
        // The bool from Record adds 1 for an event taken and 0 for one refused. Each line is
        // longer than 1000 bytes, so the tries come to about three buffers; a buffer of 64000
        // bytes would mean 192 tries.
        accepted += Recorder::Record("design", NOON, [&](EventLine& line) { line.Text("eventId", big); });
    }
    Recorder::Stop();
    // No event goes missing unnoticed: the accepted ones are in the file and the others are
    // counted by dropped().
    EXPECT_EQ(static_cast<long>(Lines(folder.path() / "events-2026-12-24.jsonl").size()), accepted);
    EXPECT_EQ(accepted + Recorder::dropped(), static_cast<long>(3 * Recorder::BUFFER_BYTES / 1000));
}

TEST_F(AnalyticsRecorder, OldFilesAndTheOldestBeyondTheSizeCapAreRemoved) {
    const long today = Recorder::DayNumber("2026-12-24");
    ASSERT_GT(today, 0);
    // Days are counted from 1970-01-01. -1 marks what is not a date: a month 13, or ten characters
    // with the dashes in the wrong places.
    EXPECT_EQ(Recorder::DayNumber("1970-01-01"), 0);
    EXPECT_EQ(Recorder::DayNumber("2026-13-01"), -1);
    EXPECT_EQ(Recorder::DayNumber("2026-1-011"), -1);
    const auto write = [&](const std::string& date, std::size_t bytes) {
        std::ofstream(folder.path() / Recorder::FileName(date)) << std::string(bytes, '\n');
    };
    write("2026-11-23", 10);  // 31 days old
    write("2026-11-24", 10);  // 30 days old: kept while the folder is small
    Recorder::Prune(folder.path(), today);
    EXPECT_FALSE(fs::exists(folder.path() / "events-2026-11-23.jsonl"));
    EXPECT_TRUE(fs::exists(folder.path() / "events-2026-11-24.jsonl"));
    // With the 10 bytes left from November the folder now holds 22 MiB and 10 bytes. Removing that
    // file leaves 22 MiB, still over the cap; removing the 12 MiB file leaves 9 + 1 = 10 MiB,
    // under it, so the two newest stay.
    write("2026-12-01", 12u << 20);
    write("2026-12-20", 9u << 20);
    write("2026-12-24", 1u << 20);
    // A foreign file is neither removed nor counted: the returned total is exactly 10 MiB without
    // it.
    std::ofstream(folder.path() / "notes.txt") << "not ours";
    const std::uintmax_t left = Recorder::Prune(folder.path(), today);
    EXPECT_FALSE(fs::exists(folder.path() / "events-2026-11-23.jsonl"));
    EXPECT_FALSE(fs::exists(folder.path() / "events-2026-11-24.jsonl")) << "oldest first, to get under the cap";
    EXPECT_FALSE(fs::exists(folder.path() / "events-2026-12-01.jsonl"));
    EXPECT_TRUE(fs::exists(folder.path() / "events-2026-12-20.jsonl"));
    EXPECT_TRUE(fs::exists(folder.path() / "events-2026-12-24.jsonl"));
    EXPECT_TRUE(fs::exists(folder.path() / "notes.txt"));
    EXPECT_EQ(left, (10u << 20));
    EXPECT_LE(left, Recorder::MAX_FOLDER_BYTES);
}

TEST_F(AnalyticsRecorder, TheWorkerPrunesBeforeItWritesADay) {
    // This date is 84 days before the event's day, far beyond the 30 that are kept.
    std::ofstream(folder.path() / Recorder::FileName("2026-10-01")) << "{}\n";
    Recorder::Start(folder.path());
    Design(NOON, "x", 1);
    Recorder::Stop();
    EXPECT_FALSE(fs::exists(folder.path() / Recorder::FileName("2026-10-01")));
    EXPECT_TRUE(fs::exists(folder.path() / Recorder::FileName("2026-12-24")));
}

// The report over what was recorded.
void Progression(double when, const char* status, int score) {
    Recorder::Record("progression", when, [&](EventLine& line) {
        line.Text("status", status);
        line.Text("level", "Main");
        line.Text("additionalData", "");
        line.Integer("score", score);
    });
}

TEST_F(AnalyticsRecorder, TheReportCountsSessionsRunsTheMedianDistanceAndEventsPerKind) {
    for (int session = 0; session < 2; ++session) {
        Recorder::Start(folder.path());
        // Session 0 falls on the 24th and session 1 on the day before, so they land in two files.
        const double day = NOON - DAY * session;
        Progression(day, "Start", 0);
        Progression(day + 1, "Fail", 40 + 100 * session);   // the loss that is continued
        // In this data a Start after a Fail carries the run on, and a Start after a Complete
        // begins a new one: three Starts a session, but two runs. Complete's 500 must not count as
        // a distance.
        Progression(day + 1.5, "Start", 0);                  // the continue: the same run
        Progression(day + 2, "Fail", 90 + 100 * session);   // the game over: the run's distance
        Progression(day + 3, "Complete", 500);
        Progression(day + 4, "Start", 0);
        Progression(day + 5, "Fail", 10 + 100 * session);
        Design(day + 6, "appPause", 2);
        Recorder::Stop();
    }
    // Eight events a session make 16, of which 2 x 7 are progression events. With an even number
    // of runs the median is the mean of the middle two: for 10, 90, 110 and 190 that is (90 + 110)
    // / 2 = 100.
    const Summary s = Report::Summarise(folder.path(), 30, NOON + 60);
    EXPECT_TRUE(s.problems.empty());
    EXPECT_EQ(s.files, 2);
    EXPECT_EQ(s.sessions, 2);
    EXPECT_EQ(s.runs, 4);
    EXPECT_EQ(s.events, 16);
    EXPECT_EQ(s.perKind.at("progression"), 14);
    EXPECT_EQ(s.perKind.at("design"), 2);
    // Runs of 90, 10, 190 and 110 metres.
    EXPECT_DOUBLE_EQ(s.medianDistance(), 100);
    const std::string text = Report::Format(s, folder.path());
    EXPECT_NE(text.find("sessions: 2"), std::string::npos) << text;
    EXPECT_NE(text.find("runs: 4"), std::string::npos) << text;
    EXPECT_NE(text.find("median distance: 100 m"), std::string::npos) << text;
    EXPECT_NE(text.find("  design: 2"), std::string::npos) << text;

    // One day back reads only today's file.
    EXPECT_EQ(Report::Summarise(folder.path(), 1, NOON + 60).sessions, 1);
}

TEST_F(AnalyticsRecorder, ADamagedFileIsNamedWithItsReasonAndLeftOutWhole) {
    // The recorder itself writes one valid file; with the torn one below it makes up the two
    // files, sessions and events expected at the end.
    Recorder::Start(folder.path());
    Progression(NOON, "Start", 0);
    Recorder::Stop();
    struct Case {
        const char* date;
        std::string text;
        const char* reason;
    };
    // An event that carries far more values, or nests far deeper, than any
    // the game writes: the report reads it with the limits of every other reader.
    std::string manyValues = "{\"kind\":\"design\",\"session\":\"a\",\"time\":\"t\",\"x\":[0";
    for (int i = 0; i < 100000; ++i) manyValues += ",0";
    manyValues += "]}\n";
    // 500 arrays inside one another, all closed again: valid JSON, refused for its depth alone.
    const std::string deep = "{\"kind\":\"design\",\"session\":\"a\",\"time\":\"t\",\"x\":" + std::string(500, '[') +
                             std::string(500, ']') + "}\n";
    const Case cases[] = {
        {"2026-12-23", "{\"kind\":\"design\",\"session\":\"a\",\"time\":\"t\"}\n{\"kind\":\n{}\n", "line 2 is not JSON"},
        {"2026-12-22", "[1,2]\n", "line 1 is not an event"},
        {"2026-12-21", "{\"kind\":\"progression\",\"session\":\"a\",\"time\":\"t\"}\n", "without a status"},
        {"2026-12-19", manyValues, "values it can hold"},
        {"2026-12-18", deep, "nested deeper"},
    };
    for (const Case& c : cases) std::ofstream(folder.path() / Recorder::FileName(c.date)) << c.text;
    // A torn last line (the game stopped while writing it) costs only that line.
    std::ofstream(folder.path() / Recorder::FileName("2026-12-20"))
        << "{\"kind\":\"design\",\"session\":\"b\",\"time\":\"t\"}\n{\"kind\":\"des";
    const Summary s = Report::Summarise(folder.path(), 30, NOON);
    EXPECT_EQ(s.files, 2);
    EXPECT_EQ(s.sessions, 2);
    EXPECT_EQ(s.events, 2) << "nothing of a damaged file is counted";
    ASSERT_EQ(s.problems.size(), std::size(cases));
    for (const Case& c : cases) {
        bool named = false;
        // A single message must hold both the reason and the word damaged; && binds before |=, so
        // a match in one message is enough.
        for (const std::string& p : s.problems) named |= p.find(c.reason) != std::string::npos && p.find("damaged") != std::string::npos;
        EXPECT_TRUE(named) << c.reason;
    }
}

}  // namespace
}  // namespace wl::analytics
