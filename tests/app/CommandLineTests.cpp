// The command line as a player or a script meets it: the real binary, run as a process.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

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
