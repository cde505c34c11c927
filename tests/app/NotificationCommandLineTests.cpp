// Opening notifications from the command line, and what the reminder's
// timer runs: bad input is refused with a clear message before the game
// starts, a bad value inside a notification changes nothing, and the
// notifier talks to the pretend service manager every test has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "engine/storage/DataFolderLock.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/RunGame.h"

namespace {

using wl::test::GameRun;
using wl::test::TempFolder;

// Starts the game binary with notification options on a temporary data folder, then checks its
// exit status, its output and the files it leaves. Tests prepare a state by writing prefs.json or
// reminders.json before the run, as the game is a separate process that shares nothing else with
// them. The reminder tests also read what was recorded in the folder named by
// WAKELINE_SERVICE_MANAGER_DIR. One test holds the data folder's lock itself to play the part of a
// game already open.
GameRun RunWakeline(const std::string& args) { return wl::test::RunGame(WAKELINE_BINARY, args); }

// A file that cannot be opened reads as an empty string, so a missing file shows up as text not
// found.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Has to be called before the run it is for. The value is JSON text kept inside a JSON string,
// which is why its inner quotes carry backslashes in the file.
void WriteConsent(const std::filesystem::path& dir) {
    std::ofstream(dir / "prefs.json")
        << R"({"AppConsent": {"type": "string", "value": "{\"advertisingConsent\":1,\"analyticsConsent\":1,\"notificationConsent\":1}"}})";
}

TEST(NotificationCommandLine, BadNotificationOptionsAreRefusedWithAClearMessage) {
    // Each case pairs the arguments with a part of the message they must produce. "=5" does have
    // an equals sign but no key before it, so it is refused like "coins".
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--open-notification push", "unknown notification kind \"push\" (local or remote)"},
        {"--open-notification remote --notification-data coins", "expected KEY=VALUE, got \"coins\""},
        {"--open-notification remote --notification-data =5", "expected KEY=VALUE"},
        {"--notification-data coins=5", "--notification-data needs --open-notification remote"},
        {"--notification-foreground", "--notification-foreground needs --open-notification"},
        {"--open-notification local --notification-data coins=5", "a local one carries no data"},
        {"--open-notification remote --notification-data coins=5 --notification-data coins=6", "names \"coins\" twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        TempFolder dir;
        // The shared arguments ask for an ordinary five-frame run, so a status of 2 comes from the
        // notification options. A new folder for each case keeps the prefs.json check below
        // honest.
        const GameRun r = RunWakeline(std::string("--headless --frames 5 --data-dir ") + dir.path().string() + " " + c.args);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json")) << "no game was started";
    }
}

TEST(NotificationCommandLine, ACoinsValueThatIsNoWholeNumberIsSaidAndPaysNothing) {
    TempFolder dir;
    WriteConsent(dir.path());
    const GameRun r = RunWakeline("--headless --seconds 3 --summary --data-dir " + dir.path().string() +
                          " --open-notification remote --notification-data coins=lots --notification-data from=test");
    // Unlike a malformed option, which ends with 2, a bad value is only reported and the session
    // runs to its normal end.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("coins value \"lots\" is not a whole number"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("coins=0"), std::string::npos) << r.out;
}

TEST(NotificationCommandLine, TheNotifierShowsADueReminderThroughNotifySend) {
    TempFolder dir;
    // A due time of 1000 is long past and the 99999999999 used further down is far ahead, so the
    // outcome does not hang on the day the test runs.
    std::ofstream(dir.path() / "reminders.json")
        << R"({"pending": [{"title": "Need to relax?", "body": "Come take a break and get 100 free coins!", "due": 1000, "repeatSeconds": 86400}]})";
    const GameRun r = RunWakeline("--verbose --show-reminder --data-dir " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("the reminder was shown"), std::string::npos) << r.out;
    const char* pretend = std::getenv("WAKELINE_SERVICE_MANAGER_DIR");
    // Stops here when the variable is not set, as building a path from a null pointer is
    // undefined.
    ASSERT_TRUE(pretend);
    // The searched text ends after the title, so the body's wording is not pinned here. The "--"
    // ends the options, so a title starting with a dash is still taken as text.
    EXPECT_NE(ReadFile(std::filesystem::path(pretend) / "commands.log")
                  .find(R"(["notify-send","--app-name=Wakeline","--action=open=Play","--wait","--","Need to relax?",)"),
              std::string::npos);

    // One not due yet shows nothing; a damaged schedule fails and says so.
    std::ofstream(dir.path() / "reminders.json")
        << R"({"pending": [{"title": "t", "body": "b", "due": 99999999999, "repeatSeconds": 0}]})";
    EXPECT_NE(RunWakeline("--verbose --show-reminder --data-dir " + dir.path().string()).out.find("no reminder is due"), std::string::npos);
    // Replaces the schedule with JSON cut off after its first brace. This fails with 1, while
    // having nothing due is no failure.
    std::ofstream(dir.path() / "reminders.json") << "{";
    const GameRun damaged = RunWakeline("--verbose --show-reminder --data-dir " + dir.path().string());
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find("damaged"), std::string::npos) << damaged.out;
}

TEST(NotificationCommandLine, AStartWithConsentHandsTheReminderToTheTimerWithTheGamesOwnCommand) {
    TempFolder dir;
    WriteConsent(dir.path());
    const GameRun r = RunWakeline("--headless --frames 30 --data-dir " + dir.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    // The schedule has to be in the data folder, since --show-reminder reads it from there in a
    // later process.
    EXPECT_NE(ReadFile(dir.path() / "reminders.json").find("Come take a break"), std::string::npos);
    const std::filesystem::path units = std::filesystem::path(std::getenv("WAKELINE_SERVICE_MANAGER_DIR")) / "units";
    bool found = false;
    for (const auto& e : std::filesystem::directory_iterator(units)) {
        // Only service units hold a command to run; other kinds of unit are passed over.
        if (e.path().extension() != ".service") continue;
        const std::string text = ReadFile(e.path());
        // Units left by other runs name other folders; only the one with this test's temporary
        // path counts.
        if (text.find(dir.path().string()) == std::string::npos) continue;
        found = true;
        // The command must name this same binary and this same data folder, or the timer would
        // show another game's reminders. Each argument has its own quotes, so a path with spaces
        // stays one argument.
        EXPECT_NE(text.find(std::string("ExecStart=\"") + WAKELINE_BINARY + "\" \"--data-dir\" \"" + dir.path().string() +
                            "\" \"--show-reminder\""),
                  std::string::npos)
            << text;
    }
    // Without this the test would pass when no unit matched and the loop checked nothing.
    EXPECT_TRUE(found);
}

TEST(NotificationCommandLine, ANotificationOpenedWhileTheGameIsOpenIsHandedToIt) {
    TempFolder dir;
    // Held until the end of the test, so both runs below find the folder taken.
    const wl::DataFolderLock running(dir.path());
    ASSERT_TRUE(running.held());
    const GameRun r = RunWakeline("--verbose --headless --frames 5 --data-dir " + dir.path().string() +
                                  " --open-notification remote --notification-data coins=30");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("handed to it"), std::string::npos) << r.out;
    const auto handed = TempFolder::Entries(dir.path() / "opened-notifications");
    // Has to hold before handed[0] is read; it also shows that the notification was handed over
    // once, not twice.
    ASSERT_EQ(handed.size(), 1u);
    // The value travels as the text "30", not as a number.
    EXPECT_NE(ReadFile(dir.path() / "opened-notifications" / handed[0]).find(R"("coins":"30")"), std::string::npos);
    // Without a notification, a second game is still refused.
    EXPECT_EQ(RunWakeline("--headless --frames 5 --data-dir " + dir.path().string()).status, 1);
}

}  // namespace

namespace {
// Searches the text instead of parsing it: the 8 skips the length of "coins": with its quotes and
// colon, and atoll stops at the first character that is no digit, so "coins":275, gives 275. A
// missing file or key gives -1, which no check for a paid gift can pass.
long long WalletCoins(const std::filesystem::path& dir) {
    const std::string economy = ReadFile(dir / "economy-data");
    const auto at = economy.find("\"coins\":");
    return at == std::string::npos ? -1 : std::atoll(economy.c_str() + at + 8);
}
}  // namespace

// The pilot takes the gift as a player does: it confirms the popup, and the
// coins are paid. A run of 20 s picks up far fewer than 250.
TEST(NotificationCommandLine, APilotedSessionOpenedByACoinGiftIsPaidTheGift) {
    TempFolder dir;
    WriteConsent(dir.path());
    const GameRun r = RunWakeline("--headless --autoplay --seconds 20 --seed 5 --summary --data-dir " + dir.path().string() +
                                  " --open-notification remote --notification-data coins=250");
    ASSERT_EQ(r.status, 0) << r.out;
    // At least 250, not exactly, since coins picked up during the run are added to the gift.
    EXPECT_GE(WalletCoins(dir.path()), 250) << ReadFile(dir.path() / "economy-data") << "\n" << r.out;
}
