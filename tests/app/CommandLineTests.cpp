// The command line as a player or a script meets it: the real binary, run as a process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/storage/DataFolderLock.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/RunGame.h"

namespace {
using Result = wl::test::GameRun;
Result RunGame(const std::string& args) { return wl::test::RunGame(WAKELINE_BINARY, args); }
}  // namespace

TEST(CommandLine, HelpVersionAndUnknownFlags) {
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"--help", 0, "--headless"},
        {"--version", 0, "wakeline " WAKELINE_VERSION},
        {"--no-such-flag", 2, "--no-such-flag"},
        {"--frames nope", 2, "--frames"},
    };
    for (const Case& c : cases) {
        const Result r = RunGame(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(CommandLine, HeadlessSummaryIsOneLineAndFilesStayInTheDataDir) {
    wl::test::TempFolder dir;
    const Result r = RunGame("--headless --frames 30 --summary --seed 7 --data-dir " + dir.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::regex line(
        R"(summary: runs=\d+ continues=\d+ gameovers=\d+ meters=\d+ score=\d+ coins=\d+ frames=30 ms_per_frame=\d+\.\d\n)");
    EXPECT_TRUE(std::regex_search(r.out, line)) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json"));
}

// A second game on a folder in use would save over the first one's progress.
TEST(CommandLine, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
    wl::test::TempFolder dir;
    const std::string args = "--headless --frames 30 --summary --data-dir " + dir.path().string();
    {
        const wl::DataFolderLock running(dir.path());
        ASSERT_TRUE(running.held()) << running.problem();
        const Result refused = RunGame(args);
        EXPECT_NE(refused.status, 0) << refused.out;
        EXPECT_NE(refused.out.find("another Wakeline game is already using " + dir.path().string()), std::string::npos)
            << refused.out;
        EXPECT_EQ(refused.out.find("summary:"), std::string::npos) << "it did not play";
        EXPECT_TRUE(wl::test::TempFolder::Entries(dir.path()).empty()) << "and wrote nothing";
    }
    const Result alone = RunGame(args);
    EXPECT_EQ(alone.status, 0) << alone.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "economy-data"));
}

// Ctrl-C or a logout's SIGTERM is a quit like closing the window: the game
// finishes its frame, saves and says goodbye with its summary.
TEST(CommandLine, ATerminatedGameQuitsAsIfClosed) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        wl::test::TempFolder dir;
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            ::close(out[0]);
            ::execl(WAKELINE_BINARY, WAKELINE_BINARY, "--headless", "--autoplay", "--seconds", "1000000", "--summary", "--verbose",
                    "--data-dir", dir.path().c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // By its first information line the game catches the quit signals.
        std::string printed;
        char buffer[4096];
        ssize_t n = 0;
        while (printed.find('\n') == std::string::npos && (n = ::read(out[0], buffer, sizeof buffer)) > 0)
            printed.append(buffer, static_cast<std::size_t>(n));
        ::kill(child, signal);
        while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) printed.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << printed;
        EXPECT_NE(printed.find("summary: runs="), std::string::npos) << printed;
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json"));
    }
}

// The soak script's long session reads these lines to see whether memory grows.
TEST(CommandLine, SampleMemoryPrintsTheResidentMemoryEveryGivenSecondsOfGameTime) {
    wl::test::TempFolder dir;
    const Result r = RunGame("--headless --autoplay --seconds 30 --sample-memory 10 --seed 3 --data-dir " +
                             dir.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    const std::regex sample(R"(memory: seconds=(\d+) rss_kib=(\d+)\n)");
    std::vector<int> seconds;
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), sample), end; it != end; ++it) {
        seconds.push_back(std::stoi((*it)[1]));
        EXPECT_GT(std::stol((*it)[2]), 1000) << "a running game holds more than a MiB";
    }
    EXPECT_EQ(seconds, (std::vector<int>{10, 20, 30})) << r.out;
}

// A script running the game learns from its status that progress was lost,
// and a player reading the log finds it said last.
TEST(CommandLine, AGameThatCouldNotSaveItsProgressSaysSoLastAndFails) {
    wl::test::TempFolder dir;
    ASSERT_EQ(::mkfifo((dir.path() / "economy-data").c_str(), 0644), 0);
    const Result r = RunGame("--headless --autoplay --seconds 5 --summary --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 1) << r.out;
    std::string lastLogLine;
    for (std::size_t start = 0, end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
        if (r.out.compare(start, 1, "[") == 0) lastLogLine = r.out.substr(start, end - start);
    EXPECT_EQ(lastLogLine.rfind("[error] progress could not be saved: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("summary: runs="), std::string::npos) << "it played all the same";
}
