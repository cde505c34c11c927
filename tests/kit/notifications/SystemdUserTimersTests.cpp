// The per-user systemd timer of a reminder: its unit files (every value
// quoted so systemd reads it back as written) and the systemctl commands it
// sends, through a recording runner, so no test touches a real service manager.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "kit/notifications/SystemdUserTimers.h"
#include "tests/kit/notifications/NotificationsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace wl::notifications {
namespace {

// Returns the file's whole content, or an empty string if it cannot be opened.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 2026-12-26 15:27:16 UTC
constexpr double DUE = 1798298836.4;

// Writes the units to a temporary folder and records the systemctl commands. The data folder is
// just a string here, used to name the units.
class SystemdTimers : public ::testing::Test {
protected:
    wl::test::TempFolder dir;
    // Shared with the timers under test, so the commands can be read after the call.
    std::shared_ptr<test::FakeRunner> runner = std::make_shared<test::FakeRunner>();
    // Each call makes a new object on the same folder and runner; a test passes its own command
    // line when the quoting matters.
    SystemdUserTimers Timers(std::vector<std::string> notifier = {"/opt/wakeline/wakeline", "--show-reminder"}) {
        return SystemdUserTimers(dir.path() / "units", std::move(notifier), "/home/ada/.local/share/wakeline", runner);
    }
    Pending Reminder() { return {{"Get free coins", "Come take a break and get 100 free coins!"}, DUE, 86400}; }
};

TEST(SystemdQuoting, ValuesAreQuotedSoSystemdReadsThemBackAsWritten) {
    // In a unit file a percent sign starts a specifier and a dollar sign a variable, so both are
    // doubled: 100%h left as it is would have %h replaced by the home directory. Quotes and
    // backslashes get a backslash, while characters special to a shell stay as they are, since no
    // shell reads the line.
    const struct {
        const char* value;
        const char* quoted;
    } cases[] = {
        {"/usr/games/wakeline", "\"/usr/games/wakeline\""},
        {"/home/ada/my games/wake line", "\"/home/ada/my games/wake line\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\path", "\"C:\\\\path\""},
        {"100%h", "\"100%%h\""},
        {"$HOME/${USER}", "\"$$HOME/$${USER}\""},
        {"a;b|c&d", "\"a;b|c&d\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto q = SystemdUserTimers::QuoteArgument(c.value);
        ASSERT_TRUE(q);
        EXPECT_EQ(*q, c.quoted);
    }
    // Control characters give no value at all rather than an altered one. A line break, for one,
    // would end the setting early.
    for (const char* bad : {"two\nlines", "carriage\rreturn", "tab\there", "bell\x07"})
        EXPECT_FALSE(SystemdUserTimers::QuoteArgument(bad)) << bad;
}

TEST_F(SystemdTimers, TheServiceRunsTheNotifierWithEachArgumentQuoted) {
    const auto timers = Timers({"/home/ada/my games/wakeline", "--data-dir", "/home/ada/100% $fun", "--show-reminder"});
    std::string problem;
    const auto text = timers.ServiceText(&problem);
    ASSERT_TRUE(text) << problem;
    // The path with a space must stay one argument, and 100% $fun must be written as 100%% $$fun
    // to reach the notifier as it was given.
    EXPECT_NE(text->find("ExecStart=\"/home/ada/my games/wakeline\" \"--data-dir\" \"/home/ada/100%% $$fun\" "
                         "\"--show-reminder\"\n"),
              std::string::npos)
        << *text;
    EXPECT_NE(text->find("[Service]\n"), std::string::npos);
}

TEST_F(SystemdTimers, ATimerFiresDailyAtTheDueTimeOfDayAndNamesItsService) {
    const auto timers = Timers();
    const std::string text = timers.TimerText(Reminder());
    // The due time 1798298836.4 loses its fraction: 55,636 whole seconds into the UTC day is
    // 15:27:16. The date part matches any day, so the timer also fires before the first due day.
    EXPECT_NE(text.find("OnCalendar=*-*-* 15:27:16 UTC\n"), std::string::npos) << text;
    EXPECT_NE(text.find("first due 2026-12-26 15:27:16 UTC"), std::string::npos) << text;
    // The timer must name the service by the same base name, derived from the data folder, or it
    // would start nothing.
    EXPECT_NE(text.find("Unit=" + SystemdUserTimers::UnitBaseName("/home/ada/.local/share/wakeline") + ".service\n"),
              std::string::npos);
    EXPECT_NE(text.find("WantedBy=timers.target"), std::string::npos);
}

TEST_F(SystemdTimers, InstallWritesBothUnitsThenReloadsEnablesAndRestartsTheTimer) {
    auto timers = Timers();
    std::string problem;
    ASSERT_TRUE(timers.Install(Reminder(), &problem)) << problem;
    EXPECT_TRUE(timers.Installed());
    EXPECT_EQ(ReadFile(timers.timerPath()), timers.TimerText(Reminder()));
    // ServiceText returns an optional; it has a value here because Install has already succeeded
    // with the same arguments.
    EXPECT_EQ(ReadFile(timers.servicePath()), *timers.ServiceText(nullptr));
    const std::string timer = timers.timerPath().filename().string();
    // The order matters: systemd must reload before it knows the new files, enabling makes the
    // timer come back at the next login, and restarting makes one that is already running take up
    // a changed time.
    const std::vector<std::vector<std::string>> expected = {{"systemctl", "--user", "daemon-reload"},
                                                            {"systemctl", "--user", "enable", timer},
                                                            {"systemctl", "--user", "restart", timer}};
    EXPECT_EQ(runner->ran, expected);

    // Cleared so that the comparison below sees the removal's commands alone.
    runner->ran.clear();
    timers.Remove();
    EXPECT_FALSE(timers.Installed());
    EXPECT_FALSE(std::filesystem::exists(timers.servicePath()));
    // With --now the timer is stopped as well as disabled; the reload then makes systemd forget
    // the deleted units.
    const std::vector<std::vector<std::string>> removal = {{"systemctl", "--user", "disable", "--now", timer},
                                                           {"systemctl", "--user", "daemon-reload"}};
    EXPECT_EQ(runner->ran, removal);

    // Nothing in place: nothing to tell the service manager.
    runner->ran.clear();
    // A second removal finds no units and must send no commands, so Remove can be called at any
    // time.
    timers.Remove();
    EXPECT_TRUE(runner->ran.empty());
}

TEST_F(SystemdTimers, AFailingCommandFailsTheInstallWithItsMessage) {
    auto timers = Timers();
    // Replies are used in order: the reload succeeds and enabling fails. The problem must name the
    // failing command and pass on what it said.
    runner->replies = {test::Reply(0), test::Reply(1, "", "Failed to connect to bus: No medium found")};
    std::string problem;
    EXPECT_FALSE(timers.Install(Reminder(), &problem));
    EXPECT_NE(problem.find("systemctl --user enable"), std::string::npos) << problem;
    EXPECT_NE(problem.find("No medium found"), std::string::npos) << problem;
}

TEST_F(SystemdTimers, ANotifierPathNoUnitCanHoldRefusesTheTimerAndWritesNothing) {
    // The line break cannot be quoted, so Install must give up before its first write or command,
    // leaving no half-made pair of units.
    auto timers = Timers({"/home/ada/odd\nname/wakeline", "--show-reminder"});
    std::string problem;
    EXPECT_FALSE(timers.Install(Reminder(), &problem));
    EXPECT_NE(problem.find("line break"), std::string::npos) << problem;
    EXPECT_FALSE(std::filesystem::exists(timers.timerPath()));
    EXPECT_TRUE(runner->ran.empty());
}

// The names come from the data folder, so two folders on one machine do not overwrite each other's
// timers.
TEST(SystemdUnitNames, EachDataFolderHasUnitsOfItsOwn) {
    const std::string a = SystemdUserTimers::UnitBaseName("/home/ada/.local/share/wakeline");
    // A trailing slash means the same folder and must not lead to a second set of units.
    EXPECT_EQ(a, SystemdUserTimers::UnitBaseName("/home/ada/.local/share/wakeline/"));
    EXPECT_NE(a, SystemdUserTimers::UnitBaseName("/home/bob/.local/share/wakeline"));
    EXPECT_EQ(a.rfind("wakeline-reminder-", 0), 0u);
    // Lowercase letters, digits and hyphens need no escaping in a unit name or on a command line.
    EXPECT_EQ(a.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << a;
}

}  // namespace
}  // namespace wl::notifications
