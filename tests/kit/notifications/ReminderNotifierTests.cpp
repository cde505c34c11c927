// What the reminder's timer runs: it shows a due reminder through
// notify-send and starts the game when the player opens it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit/notifications/ReminderNotifier.h"
#include "kit/notifications/ScheduleFile.h"
#include "tests/kit/notifications/NotificationsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace wl::notifications {
namespace {

// Puts one daily reminder on disk and runs the notifier against it at a chosen time, with a
// recording runner in place of notify-send and the game.
class ReminderNotifierRun : public ::testing::Test {
protected:
    ReminderNotifierRun() {
        // Safe to use file and due here, as members are initialised before the constructor body
        // runs.
        ScheduleFile::Save(file, {{{"Get free coins", "Come take a break and get 100 free coins!"}, due, 86400}}, nullptr);
    }
    ReminderNotifier::Outcome Fire(double now) {
        return ReminderNotifier::ShowIfDue(file, now, game, runner, &message);
    }
    wl::test::TempFolder dir;
    // Declared after dir because its value is built from that folder's path.
    std::filesystem::path file = dir.path() / "reminders.json";
    double due = 1'800'000'000;
    std::vector<std::string> game{"/usr/games/wakeline", "--data-dir", "/home/ada/wake"};
    test::FakeRunner runner;
    std::string message;
};

TEST_F(ReminderNotifierRun, BeforeTheDueDayItShowsNothing) {
    // A whole day early is not due. The timer fires daily, so the notifier itself has to tell the
    // early days apart.
    EXPECT_EQ(Fire(due - 86400), ReminderNotifier::Outcome::NothingDue);
    EXPECT_TRUE(runner.ran.empty());
}

TEST_F(ReminderNotifierRun, ADueReminderIsShownWithAPlayAction) {
    // Three days late still counts as due. The runner has no scripted reply, so notify-send
    // appears to succeed without naming an action.
    EXPECT_EQ(Fire(due + 3 * 86400), ReminderNotifier::Outcome::Shown) << message;
    // The action makes notify-send print its name, open, when chosen, and the lone -- ends the
    // options, so a title starting with a dash is not taken for one.
    const std::vector<std::vector<std::string>> expected = {
        {"notify-send", "--app-name=Wakeline", "--action=open=Play", "--wait", "--", "Get free coins",
         "Come take a break and get 100 free coins!"}};
    EXPECT_EQ(runner.ran, expected);
    EXPECT_TRUE(runner.started.empty()) << "closed without opening: no game";
}

TEST_F(ReminderNotifierRun, OpeningItStartsTheGameAsAnOpenedLocalNotification) {
    // The printed action ends in a line break, which must not keep it from being recognised.
    runner.replies = {test::Reply(0, "open\n")};
    // A timer may fire a moment early.
    EXPECT_EQ(Fire(due - 1), ReminderNotifier::Outcome::Opened) << message;
    // The two extra arguments follow the game's own, so it starts with the same data folder.
    const std::vector<std::vector<std::string>> expected = {
        {"/usr/games/wakeline", "--data-dir", "/home/ada/wake", "--open-notification", "local"}};
    EXPECT_EQ(runner.started, expected);
}

TEST_F(ReminderNotifierRun, FailuresAreReportedAsFailures) {
    // Built by hand, since Reply would mark the command as started.
    desktop::CommandResult missing;
    missing.problem = "could not start notify-send: No such file or directory";
    runner.replies = {missing};
    EXPECT_EQ(Fire(due), ReminderNotifier::Outcome::Failed);
    // The message must name the package that provides notify-send, so the player knows what to
    // install.
    EXPECT_NE(message.find("libnotify-bin"), std::string::npos) << message;

    // Now the notification is shown and opened, but starting the game fails.
    runner.replies = {test::Reply(0, "open")};
    runner.startProblem = "could not start /usr/games/wakeline: Permission denied";
    EXPECT_EQ(Fire(due), ReminderNotifier::Outcome::Failed);
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;

    // Last, the schedule itself cannot be read. The notifier reports that and leaves the file
    // alone.
    std::ofstream(file) << "{";
    EXPECT_EQ(Fire(due), ReminderNotifier::Outcome::Failed);
    EXPECT_NE(message.find("damaged"), std::string::npos) << message;
    EXPECT_TRUE(std::filesystem::exists(file)) << "the game, not the notifier, deals with a damaged schedule";
}

}  // namespace
}  // namespace wl::notifications
