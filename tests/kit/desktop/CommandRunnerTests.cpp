// Commands run as argument vectors: what a program receives is exactly the
// vector, whatever characters it holds, and a program that is missing or
// fails says so.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kit/desktop/CommandRunner.h"
#include "kit/desktop/RecordingCommandRunner.h"
#include "tests/support/TempFolder.h"

namespace wl::desktop {
namespace {

TEST(DesktopCommands, EachArgumentReachesTheProgramWholeAndNoShellReadsIt) {
    test::TempFolder dir;
    const std::string marker = (dir.path() / "touched").string();
    SystemCommandRunner runner;
    // printf prints each argument on a line of its own; a shell would have
    // split the spaces, expanded the variable and run the second command.
    const std::vector<std::string> tricky = {"two words", "$HOME", "a;touch " + marker, "'quoted'", "*"};
    std::vector<std::string> argv = {"printf", "%s\\n"};
    argv.insert(argv.end(), tricky.begin(), tricky.end());
    const CommandResult r = runner.Run(argv, 10);
    ASSERT_TRUE(r.started) << r.problem;
    EXPECT_EQ(r.status, 0);
    std::string expected;
    for (const std::string& a : tricky) expected += a + "\n";
    EXPECT_EQ(r.output, expected);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(DesktopCommands, AFailingProgramGivesItsStatusAndItsErrorOutput) {
    SystemCommandRunner runner;
    const CommandResult r = runner.Run({"ls", "/no/such/folder/anywhere"}, 10);
    ASSERT_TRUE(r.started);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.problem.find("/no/such/folder/anywhere"), std::string::npos) << r.problem;
}

TEST(DesktopCommands, AMissingProgramIsNotStartedAndSaysWhich) {
    SystemCommandRunner runner;
    const CommandResult r = runner.Run({"wakeline-no-such-program"}, 10);
    EXPECT_FALSE(r.started);
    EXPECT_NE(r.problem.find("wakeline-no-such-program"), std::string::npos) << r.problem;
    std::string problem;
    EXPECT_FALSE(runner.Start({"wakeline-no-such-program"}, &problem));
    EXPECT_NE(problem.find("wakeline-no-such-program"), std::string::npos);
    EXPECT_FALSE(FindOnPath("wakeline-no-such-program"));
    EXPECT_TRUE(FindOnPath("sh"));
}

TEST(DesktopCommands, TheRecorderWritesEachCommandAsOneLineAndRunsNothing) {
    test::TempFolder dir;
    RecordingCommandRunner recorder(dir.path() / "log" / "commands.log");
    EXPECT_EQ(recorder.Run({"systemctl", "--user", "daemon-reload"}, 1).status, 0);
    EXPECT_TRUE(recorder.Start({"xdg-open", "https://x.example/a b\"c"}, nullptr));
    std::ifstream in(recorder.log());
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, R"(["systemctl","--user","daemon-reload"])");
    EXPECT_EQ(second, R"(["xdg-open","https://x.example/a b\"c"])");
}

}  // namespace
}  // namespace wl::desktop
