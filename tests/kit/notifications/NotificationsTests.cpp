// The notification service: consent gates scheduling, the schedule lives in
// the data folder and in the desktop's timers, cancelling takes both away,
// and opened notifications wait for a handler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/WallClock.h"
#include "engine/storage/Application.h"
#include "kit/notifications/Notifications.h"
#include "kit/notifications/ScheduleFile.h"
#include "tests/kit/notifications/NotificationsTestSupport.h"
#include "tests/support/HeadlessGame.h"

namespace wl::notifications {
namespace {

// Runs the service on a clock that stands still, with fake timers and a list of its log lines.
// Initialise is left to the tests, because several must set consent, files or failures before it
// runs.
class NotificationService : public wl::test::HeadlessGame {
protected:
    NotificationService() {
        WallClock::source = [this] { return now; };
        Notifications::UseTimers(timers);
        logged = Log::OnMessage.Connect([this](const std::string& m, const std::string&, LogType t) {
            // Errors are left out, so LinesWith counts warnings and plain messages but never an
            // error.
            if (t != LogType::Error) lines.push_back(m);
        });
    }
    int LinesWith(const std::string& part) const {
        int n = 0;
        // The comparison adds 0 or 1, so a line counts once however often it contains the part.
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    // Moves on only when a test adds to it, which lets due times be compared exactly.
    double now = 1'800'000'000;
    // Shared with the service, so a test can still look inside after handing it over.
    std::shared_ptr<test::FakeTimers> timers = std::make_shared<test::FakeTimers>();
    std::vector<std::string> lines;
    // Declared after lines and so destroyed before it: the handler that appends to lines is
    // disconnected while the list still exists.
    ScopedConnection logged;
    const Content content{"Need to relax?", "Come take a break and get 100 free coins!"};
};

// Without a grant the request leaves no trace in any of the three places: the pending list, the
// timers and the disk.
TEST_F(NotificationService, WithoutConsentNothingIsScheduled) {
    Notifications::Initialise();
    Notifications::Schedule(60, content, 0);
    EXPECT_TRUE(Notifications::pending().empty());
    EXPECT_EQ(timers->installs, 0);
    EXPECT_FALSE(std::filesystem::exists(Notifications::SchedulePath()));
}

TEST_F(NotificationService, AScheduledReminderIsKeptInTheFileAndHandedToTheTimers) {
    Notifications::GrantConsent();
    Notifications::Initialise();
    Notifications::Schedule(172800, content, 86400);
    // The due time is the clock plus the delay: 1,800,000,000 + 172,800 = 1,800,172,800, two days
    // on, repeating every 86,400 seconds.
    const Pending expected{content, now + 172800, 86400};
    ASSERT_EQ(Notifications::pending().size(), 1u);
    EXPECT_EQ(Notifications::pending()[0], expected);
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(timers->installed);
    EXPECT_EQ(*timers->installed, expected);
    EXPECT_EQ(ScheduleFile::Load(Notifications::SchedulePath()).pending, std::vector<Pending>{expected});

    // The next start reads it back.
    Statics::ResetAll();
    // After the reset the data folder and the timers are set again before Initialise, which reads
    // the schedule from that folder. Consent is not granted a second time, and the reminder must
    // still be listed.
    Application::SetDataDir(dataDir());
    Notifications::UseTimers(timers);
    Notifications::Initialise();
    EXPECT_EQ(Notifications::pending(), std::vector<Pending>{expected});
}

TEST_F(NotificationService, CancellingEmptiesTheFileAndRemovesTheTimer) {
    Notifications::GrantConsent();
    Notifications::Initialise();
    Notifications::Schedule(60, content, 0);
    Notifications::CancelAllPending();
    EXPECT_TRUE(Notifications::pending().empty());
    EXPECT_FALSE(timers->installed);
    // Load gives an empty list for a missing file as well, so this holds whether cancelling
    // rewrites the file or deletes it.
    EXPECT_TRUE(ScheduleFile::Load(Notifications::SchedulePath()).pending.empty());
}

TEST_F(NotificationService, ReschedulingReplacesEveryPendingReminderAndMovesTheTimerInPlace) {
    Notifications::GrantConsent();
    Notifications::Initialise();
    Notifications::Schedule(60, content, 0);
    // Two reminders are pending here, so the single entry expected below proves that both were
    // dropped.
    Notifications::Schedule(120, content, 0);
    // An hour passes so that the new due time must count from the rescheduling: 1,800,003,600 +
    // 172,800 = 1,800,176,400.
    now += 3600;
    Notifications::Reschedule(172800, content, 86400);
    const Pending expected{content, now + 172800, 86400};
    EXPECT_EQ(Notifications::pending(), std::vector<Pending>{expected});
    EXPECT_EQ(ScheduleFile::Load(Notifications::SchedulePath()).pending, std::vector<Pending>{expected});
    ASSERT_TRUE(timers->installed);
    EXPECT_EQ(*timers->installed, expected);
    // Install has to overwrite the earlier timer. A Remove followed by an Install would end in the
    // same state, and only this count tells the two apart.
    EXPECT_EQ(timers->removes, 0) << "never a moment without a timer";
}

// Revoking does the work of a cancel too, with no separate call: a timer left installed would go
// on firing for a player who has said no.
TEST_F(NotificationService, RevokingConsentTakesEveryPendingReminderAway) {
    Notifications::GrantConsent();
    Notifications::Initialise();
    Notifications::Schedule(60, content, 0);
    Notifications::RevokeConsent();
    EXPECT_TRUE(Notifications::pending().empty());
    EXPECT_FALSE(timers->installed);
    EXPECT_EQ(Notifications::consent(), PrivacyConsent::Revoked);
}

TEST_F(NotificationService, ADamagedScheduleIsReportedKeptAsideAndStartedAfresh) {
    // The JSON breaks off in the middle of a list. It is written before Initialise, and the
    // temporary stream closes at the end of the statement, so the text is on disk by the time it
    // is read.
    std::ofstream(Notifications::SchedulePath()) << "{\"pending\": [{";
    Notifications::GrantConsent();
    Notifications::Initialise();
    EXPECT_TRUE(Notifications::pending().empty());
    // One line must mention the schedule and one the name it was kept under; a single message
    // holding both parts passes as well.
    EXPECT_EQ(LinesWith("reminder schedule"), 1);
    EXPECT_EQ(LinesWith("kept as"), 1);
    Notifications::Schedule(60, content, 0);
    // The size of 1 shows that saving works again after the damage and that the new file holds
    // just the new reminder.
    EXPECT_EQ(ScheduleFile::Load(Notifications::SchedulePath()).pending.size(), 1u);
}

TEST_F(NotificationService, AFailingTimerKeepsTheReminderAndSaysWhy) {
    // Makes each Install in this test return false with this text, which must then turn up in the
    // log.
    timers->failWith = "systemctl --user enable failed";
    Notifications::GrantConsent();
    Notifications::Initialise();
    Notifications::Schedule(60, content, 0);
    // A timer that cannot be installed does not undo the scheduling: the reminder stays in the
    // list.
    EXPECT_EQ(Notifications::pending().size(), 1u);
    EXPECT_EQ(LinesWith("systemctl --user enable failed"), 1);
}

TEST_F(NotificationService, WithNoServiceManagerTheReminderIsOnlyKeptAndThatIsSaidOnce) {
    // Null timers stand for a desktop without a service manager; this replaces the fake set by the
    // fixture.
    Notifications::UseTimers(nullptr);
    Notifications::GrantConsent();
    Notifications::Initialise();
    Notifications::Schedule(60, content, 0);
    Notifications::CancelAllPending();
    // The calls since Initialise give several occasions to complain, yet one line is expected. The
    // cancel in between is why one reminder is pending, not two.
    Notifications::Schedule(60, content, 0);
    EXPECT_EQ(Notifications::pending().size(), 1u);
    EXPECT_EQ(LinesWith("No per-user service manager"), 1);
}

TEST_F(NotificationService, TheTestDirectoryStandsInForTheServiceManager) {
    // Without UseTimers the variable set for every test picks the pretend
    // service manager: unit files and a command log, no real systemctl.
    Statics::ResetAll();
    // The reset is followed by setting the data folder and the clock again, but not the timers, so
    // that the service has to choose its own.
    Application::SetDataDir(dataDir());
    WallClock::source = [this] { return now; };
    const wl::test::TempFolder pretend;
    const char* before = std::getenv(Notifications::SERVICE_MANAGER_DIR_VARIABLE);
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string saved = before ? before : "";
    ::setenv(Notifications::SERVICE_MANAGER_DIR_VARIABLE, pretend.path().c_str(), 1);
    // The command line that the service unit is to run; it is set before Schedule, which writes
    // the units.
    Notifications::notifierCommand = {"/usr/games/wakeline", "--show-reminder"};
    Notifications::GrantConsent();
    Notifications::Initialise();
    Notifications::Schedule(60, content, 0);
    // Stops the test here if no timers were chosen, since the next line goes through the pointer.
    ASSERT_TRUE(Notifications::timers());
    EXPECT_TRUE(Notifications::timers()->Installed());
    EXPECT_TRUE(std::filesystem::exists(pretend.path() / "commands.log"));
    // One reminder makes two files, a service unit and a timer unit.
    EXPECT_EQ(wl::test::TempFolder::Entries(pretend.path() / "units").size(), 2u);
    Notifications::CancelAllPending();
    EXPECT_TRUE(wl::test::TempFolder::Entries(pretend.path() / "units").empty());
    ::setenv(Notifications::SERVICE_MANAGER_DIR_VARIABLE, saved.c_str(), 1);
}

TEST_F(NotificationService, OpenedNotificationsWaitForAHandlerAndArriveOnce) {
    Notifications::Deliver({OpenedKind::Local, "", false, {}});
    Notifications::Deliver({OpenedKind::Remote, "play", true, {{"coins", "250"}}});
    Notifications::DispatchOpened();
    // Dispatching with no handler connected must not lose anything: both are still queued.
    EXPECT_EQ(Notifications::undelivered(), 2u);
    std::vector<Opened> local, remote;
    ScopedConnection a = Notifications::OnLocalNotificationOpened.Connect([&](const Opened& o) { local.push_back(o); });
    Notifications::DispatchOpened();
    // Connecting a handler delivers nothing by itself; the dispatch after it hands over the
    // waiting notification of that kind.
    EXPECT_EQ(local.size(), 1u);
    EXPECT_EQ(Notifications::undelivered(), 1u) << "the remote one still waits for its handler";
    ScopedConnection b = Notifications::OnRemoteNotificationOpened.Connect([&](const Opened& o) { remote.push_back(o); });
    Notifications::DispatchOpened();
    // The second dispatch shows that a delivered notification has left the queue, as remote must
    // still hold one entry.
    Notifications::DispatchOpened();
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote[0].data.at("coins"), "250");
    EXPECT_TRUE(remote[0].foreground);
    EXPECT_EQ(local.size(), 1u);
}

// Covers the path through the handover folder: HandOver writes a file, CollectHandedOver turns
// files into queued notifications, and DispatchOpened passes those to the handlers.
TEST_F(NotificationService, ANotificationHandedOverByAnotherProcessArrivesOnceAsAForegroundOne) {
    std::string error;
    ASSERT_TRUE(Notifications::HandOver({OpenedKind::Remote, "play", false, {{"coins", "70"}}}, &error)) << error;
    // Moves the clock so that the two handovers do not share a time, as their order is checked
    // below.
    now += 1;
    ASSERT_TRUE(Notifications::HandOver({OpenedKind::Local, "", false, {}}, &error)) << error;
    const auto folder = dataDir() / Notifications::HANDOVER_FOLDER;
    // A half-written one (the atomic write's temporary) is not read.
    std::ofstream(folder / "1.json.tmp-1-1") << "{";
    Notifications::CollectHandedOver();
    // A second collection must find nothing new; if files were read again, more than two
    // notifications would arrive.
    Notifications::CollectHandedOver();
    std::vector<Opened> opened;
    // Both handlers append to the same list, so the order across the two kinds can be seen.
    ScopedConnection a = Notifications::OnLocalNotificationOpened.Connect([&](const Opened& o) { opened.push_back(o); });
    ScopedConnection b = Notifications::OnRemoteNotificationOpened.Connect([&](const Opened& o) { opened.push_back(o); });
    Notifications::DispatchOpened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].kind, OpenedKind::Remote) << "in the order they were handed over";
    EXPECT_EQ(opened[0].data.at("coins"), "70");
    EXPECT_EQ(opened[0].actionId, "play");
    // Both were handed over with foreground false, so collecting them must have set it.
    EXPECT_TRUE(opened[0].foreground && opened[1].foreground) << "the game was running";
    // The collected files are gone and the temporary one is left untouched.
    EXPECT_EQ(wl::test::TempFolder::Entries(folder), std::vector<std::string>{"1.json.tmp-1-1"});
}

TEST_F(NotificationService, ADamagedHandedOverFileIsReportedKeptAsideAndDeliversNothing) {
    const auto folder = dataDir() / Notifications::HANDOVER_FOLDER;
    std::filesystem::create_directories(folder);
    // Four kinds of damage: broken JSON, an unknown kind, a number where the data needs text, and
    // a list where an object belongs.
    const char* texts[] = {"{", R"({"kind": "push"})", R"({"kind": "remote", "data": {"coins": 5}})", "[]"};
    int n = 0;
    for (const char* t : texts) std::ofstream(folder / (std::to_string(++n) + ".json")) << t;
    Notifications::CollectHandedOver();
    EXPECT_EQ(Notifications::undelivered(), 0u);
    EXPECT_EQ(LinesWith("could not be read"), 4);
    // Each file must have been renamed, so that a later collection does not trip over it again.
    for (const std::string& name : wl::test::TempFolder::Entries(folder))
        EXPECT_NE(name.find(".corrupt-"), std::string::npos) << name;
    // All four are still there: damaged files are set aside, not deleted.
    EXPECT_EQ(wl::test::TempFolder::Entries(folder).size(), 4u);
}

TEST_F(NotificationService, EachCollectionTakesABoundedNumber) {
    // Hands over three more than one collection may take. The first call must stop at
    // MAX_HANDED_OVER and leave the other three on disk for the second.
    for (std::size_t i = 0; i < Notifications::MAX_HANDED_OVER + 3; ++i) {
        now += 1;
        ASSERT_TRUE(Notifications::HandOver({}, nullptr));
    }
    Notifications::CollectHandedOver();
    EXPECT_EQ(Notifications::undelivered(), Notifications::MAX_HANDED_OVER);
    Notifications::CollectHandedOver();
    EXPECT_EQ(Notifications::undelivered(), Notifications::MAX_HANDED_OVER + 3);
}

}  // namespace
}  // namespace wl::notifications
