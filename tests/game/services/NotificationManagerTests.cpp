// The reminder and the coin gift for coming back, through the shipped game:
// consent at start decides everything, each start moves the one reminder to
// two days on, and opened notifications pay what they should once the player
// confirms the gift.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Statics.h"
#include "engine/base/WallClock.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyManager.h"
#include "game/services/NotificationManager.h"
#include "game/ui/PopupComponents.h"
#include "kit/notifications/Notifications.h"
#include "kit/notifications/ScheduleFile.h"
#include "kit/notifications/SystemdUserTimers.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

using notifications::Notifications;
using notifications::Opened;
using notifications::OpenedKind;

// Seconds in a day, 86,400, as a double so that fractions such as 1.5 days can be added to
// calendar times.
constexpr double DAY = 24 * 3600.0;

// A file that is missing or cannot be opened reads as an empty string, so a later search in it
// fails the test's own check with the text shown.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One start of the game on `data` at calendar time `now`, run for a few
// seconds and quit as the app quits.
struct AppStart {
    // The order matters: statics are cleared first, the data folder is set before Prefs::Load
    // reads from it, and the consent is stored before StartGame, because the game reads consent at
    // start only.
    AppStart(const std::filesystem::path& data, double now, const std::string& consent = {}) {
        Statics::ResetAll();
        Application::SetDataDir(data);
        // The time is captured by value, so the calendar stands still at `now` for the whole
        // start, however many frames run.
        WallClock::source = [now] { return now; };
        Prefs::Load();
        // With no consent passed, the record an earlier start saved in the same folder stays in
        // force. The second start of the first test depends on this.
        if (!consent.empty()) Prefs::SetString("AppConsent", consent);
        platform = std::make_unique<HeadlessPlatform>();
        EXPECT_TRUE(RegisterGame({}).empty());
        StartGame({});
        for (int i = 0; i < 120; ++i) platform->engine().Step();
    }
    // Quitting comes while the engine still exists, then the preferences go to disk for the next
    // start. The platform is destroyed before the statics are reset, so nothing of the game
    // outlives the state it uses.
    ~AppStart() {
        platform->engine().ApplicationQuit();
        Prefs::Save();
        platform.reset();
        Statics::ResetAll();
    }
    // Owned here and released by hand in the destructor, since a member would otherwise be
    // destroyed after the final Statics::ResetAll.
    std::unique_ptr<HeadlessPlatform> platform;
};

// Path of the timer file belonging to this data folder, below the folder named by the environment
// variable. If the variable is unset, the path is relative and begins with "units".
std::filesystem::path TimerUnit(const std::filesystem::path& data) {
    const char* pretend = std::getenv(Notifications::SERVICE_MANAGER_DIR_VARIABLE);
    return std::filesystem::path(pretend ? pretend : "") / "units" /
           (notifications::SystemdUserTimers::UnitBaseName(data) + ".timer");
}

TEST(ReminderStarts, TwoStartsWithinTwoDaysLeaveOneReminderDueTwoDaysAfterTheSecond) {
    TempFolder data;
    // The second start falls at 1,800,133,200, before the first reminder's due time of
    // 1,800,172,800. That reminder is therefore still waiting and has to be replaced, not merely
    // followed by another.
    const double first = 1'800'000'000, second = first + 1.5 * DAY + 3600;
    { AppStart start(data.path(), first, ConsentRecord(1)); }
    { AppStart start(data.path(), second); }
    // Both starts have ended with their blocks, so this reads what they left on disk and not the
    // state of a running game.
    const auto pending = notifications::ScheduleFile::Load(data.path() / Notifications::SCHEDULE_FILE).pending;
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_DOUBLE_EQ(pending[0].due, second + 172'800) << "two days of seconds";
    EXPECT_DOUBLE_EQ(pending[0].repeatSeconds, 86'400);
    EXPECT_EQ(pending[0].content.body, NotificationManager::BODY);
    const std::string title = pending[0].content.title;
    // Either of the two titles may have been picked, so the test accepts both.
    EXPECT_TRUE(title == NotificationManager::TITLE_RELAX || title == NotificationManager::TITLE_COINS) << title;
    // The desktop's timer fires at the second start's time of day: 1800000000
    // is 08:00:00 UTC, the second start an hour later and half a day on.
    const std::string timer = ReadFile(TimerUnit(data.path()));
    // 08:00 plus 37 hours is 21:00 on the next day. The timer carries only the time of day, with a
    // wildcard date, which matches the daily repeat.
    EXPECT_NE(timer.find("OnCalendar=*-*-* 21:00:00 UTC"), std::string::npos) << timer;
}

// The second start comes 100,000 seconds later, short of the two days, so the reminder is taken
// away by the changed consent and not because it was due.
TEST(ReminderStarts, WithConsentRevokedTheReminderLeftFromBeforeIsTakenAway) {
    TempFolder data;
    { AppStart start(data.path(), 1'800'000'000, ConsentRecord(1)); }
    // Without this check the final one could pass merely because no timer file was ever written.
    ASSERT_TRUE(std::filesystem::exists(TimerUnit(data.path())));
    { AppStart start(data.path(), 1'800'100'000, ConsentRecord(2)); }
    EXPECT_TRUE(notifications::ScheduleFile::Load(data.path() / Notifications::SCHEDULE_FILE).pending.empty());
    EXPECT_FALSE(std::filesystem::exists(TimerUnit(data.path())));
}

TEST(ReminderStarts, AGiftConfirmedInOneStartIsInTheWalletOfTheNext) {
    TempFolder data;
    {
        AppStart start(data.path(), 1'800'000'000, ConsentRecord(1));
        // A default notification is a local one opened from the background, the kind that earns a
        // gift.
        Notifications::Deliver({});
        // The popup takes some frames to appear, so the loop steps until it is open and gives up
        // after 120 frames.
        for (int i = 0; i < 120 && !PopupManager::IsOpen(NotificationManager::GIFT_TITLE); ++i) start.platform->engine().Step();
        ASSERT_TRUE(PopupManager::IsOpen(NotificationManager::GIFT_TITLE));
        for (auto& popup : PopupManager::Instance->openPopups)
            if (popup) popup->GetComponentInChildren<PopupComponents>()->confirm->Press();
        start.platform->engine().Step();
    }
    // This start shares nothing with the first but the data folder, so the 100 coins must have
    // been saved there. No consent is passed, as the stored record still holds.
    AppStart next(data.path(), 1'800'000'100);
    EXPECT_EQ(EconomyManager::GetBalance(EconomyManager::CURRENCY_COINS), 100);
}

// Runs the game and reads its gift popup and wallet. Tests open a notification, look for the popup
// with Gift, and take the payment with Confirm, which measures the change in the wallet.
class CoinGift : public ServicesGame {
protected:
    // Delivers an opened notification and lets the game take it.
    void Open(OpenedKind kind, bool foreground, std::map<std::string, std::string> data = {}) {
        Notifications::Deliver({kind, "", foreground, std::move(data)});
        StepFrames(30);
    }
    // Finds the open gift popup by its title. Null means there is none: no popup manager yet, or
    // just other popups, empty entries or one already closing. Skipping a closing popup keeps a
    // gift confirmed a moment ago from being taken for a new one.
    PopupComponents* Gift() {
        if (!PopupManager::Instance) return nullptr;
        for (auto& popup : PopupManager::Instance->openPopups) {
            if (!popup) continue;
            auto* parts = popup->GetComponentInChildren<PopupComponents>();
            if (parts && !parts->closing && parts->title && parts->title->text() == NotificationManager::GIFT_TITLE)
                return parts;
        }
        return nullptr;
    }
    // Confirms the gift popup and returns what it paid.
    std::int64_t Confirm() {
        // The payment is the difference in balance, so earlier gifts in the same test do not
        // disturb it. A missing popup records a failure and returns 0 instead of crashing.
        const std::int64_t before = Coins();
        PopupComponents* gift = Gift();
        EXPECT_TRUE(gift) << "no gift popup";
        if (!gift) return 0;
        gift->confirm->Press();
        StepFrames(30);
        return Coins() - before;
    }
    static std::int64_t Coins() { return EconomyManager::GetBalance(EconomyManager::CURRENCY_COINS); }
};

TEST_F(CoinGift, WithoutConsentThereIsNoManagerNoReminderAndNoGift) {
    // None of these counts as consent: no record, empty text, cut-off JSON, an array, the string
    // "1" in place of the number, and the values 0 and 2. The other two consents being 1 does not
    // help.
    const char* records[] = {nullptr, "", "{\"notificationConsent\":", "[1]", "{\"notificationConsent\":\"1\"}",
                             "{\"advertisingConsent\":1,\"analyticsConsent\":1,\"notificationConsent\":0}",
                             "{\"advertisingConsent\":1,\"analyticsConsent\":1,\"notificationConsent\":2}"};
    for (const char* record : records) {
        SCOPED_TRACE(record ? record : "(none)");
        // The null case writes nothing, so it must come first, while no record is stored yet.
        if (record) Prefs::SetString("AppConsent", record);
        EXPECT_NE(NotificationManager::StoredConsent(), notifications::PrivacyConsent::Granted);
    }
    GrantConsent(2);
    // Opened before the game is up, as --open-notification does, and after.
    Notifications::Deliver({});
    Boot();
    Open(OpenedKind::Local, false);
    EXPECT_FALSE(NotificationManager::Instance);
    EXPECT_TRUE(Notifications::pending().empty());
    EXPECT_FALSE(Gift());
    // Not on a later load either: consent is read at start.
    GrantConsent(1);
    // Consent is now stored as granted, yet loading the scene again must still not create the
    // manager.
    ReloadMain();
    StepFrames(30);
    EXPECT_FALSE(NotificationManager::Instance);
    EXPECT_FALSE(Gift());
}

TEST_F(CoinGift, ALocalReminderOpenedFromTheBackgroundShowsTheGiftPaidOnConfirm) {
    GrantConsent();
    // As --open-notification does: delivered before the game is up.
    Notifications::Deliver({});
    Boot();
    // The delivery came before Boot, so it has to be kept until the manager exists to take it.
    // That may need several frames, up to 120 here.
    ASSERT_TRUE(StepUntil([this] { return Gift() != nullptr; }, 120));
    EXPECT_EQ(Coins(), 0) << "paid when confirmed, not before";
    EXPECT_EQ(Gift()->text->text(), NotificationManager::GIFT_TEXT);
    EXPECT_FALSE(Gift()->decline) << "a confirm button only";
    EXPECT_EQ(Confirm(), 100);
    // The event carries the reward, and the local foreground event is absent because this one was
    // opened from the background.
    EXPECT_EQ(Sent("openedNotificationLocal"), std::vector<float>{100});
    EXPECT_TRUE(Sent("openedNotificationLocalForeground").empty());
    EXPECT_TRUE(EconomyManager::saveProblem().empty());
}

// Opened in the foreground, a local reminder still reports the reward of 100 in both events,
// though no gift is owed.
TEST_F(CoinGift, ALocalReminderOpenedInTheForegroundPaysNothingAndSendsBothEvents) {
    GrantConsent();
    Boot();
    WaitForMenu();
    Open(OpenedKind::Local, true);
    EXPECT_FALSE(Gift());
    EXPECT_EQ(Sent("openedNotificationLocalForeground"), std::vector<float>{100});
    EXPECT_EQ(Sent("openedNotificationLocal"), std::vector<float>{100});
}

// The remote value becomes the new reward, so the wallet grows by 250 three times: once for the
// remote gift and twice for local ones, which carry no value of their own.
TEST_F(CoinGift, ARemoteGiftOf250PaysItAndSoDoLaterLocalGifts) {
    GrantConsent();
    Boot();
    WaitForMenu();
    Open(OpenedKind::Remote, false, {{"coins", "250"}});
    EXPECT_EQ(Confirm(), 250);
    Open(OpenedKind::Local, false);
    EXPECT_EQ(Confirm(), 250);
    // And after the game scene was loaded again.
    ReloadMain();
    Open(OpenedKind::Local, false);
    EXPECT_EQ(Confirm(), 250);
    EXPECT_EQ(Sent("openedNotificationRemote"), std::vector<float>{250});
    EXPECT_EQ(Sent("openedNotificationLocal"), (std::vector<float>{250, 250}));
}

// The foreground event goes out with the reward of 100 in force before, and the second event with
// the 40 just read. The order of reading and sending decides both numbers.
TEST_F(CoinGift, ARemoteGiftIsPaidInTheForegroundToo) {
    GrantConsent();
    Boot();
    WaitForMenu();
    Open(OpenedKind::Remote, true, {{"coins", "40"}});
    EXPECT_EQ(Confirm(), 40);
    EXPECT_EQ(Sent("openedNotificationRemoteForground"), std::vector<float>{100}) << "sent before the value is read";
    EXPECT_EQ(Sent("openedNotificationRemote"), std::vector<float>{40});
}

// Text that is not accepted as a whole number is reported with the old reward of 100; 99999999999
// belongs here, being too large for a 32-bit int. "-5" and "0" do parse and are reported as they
// are, but pay nothing.
TEST_F(CoinGift, ACoinsValueThatIsNoPositiveWholeNumberPaysNothingAndChangesNothing) {
    const struct {
        const char* coins;
        float reported;
    } cases[] = {{"abc", 100}, {"2.5", 100}, {"", 100},  {" 250", 100}, {"+250", 100},
                 {"99999999999", 100}, {"-5", -5}, {"0", 0}};
    GrantConsent();
    Boot();
    WaitForMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        // Each case expects exactly one event, so those of the case before must go.
        sent.clear();
        Open(OpenedKind::Remote, false, {{"coins", c.coins}});
        EXPECT_FALSE(Gift());
        EXPECT_EQ(Sent("openedNotificationRemote"), std::vector<float>{c.reported});
        // Even a parsed -5 or 0 must not become the reward, or later local gifts would pay it.
        EXPECT_EQ(NotificationManager::Instance->coinReward, 100);
    }
    // A remote notification without coins pays nothing either.
    Open(OpenedKind::Remote, false, {{"message", "hello"}});
    EXPECT_FALSE(Gift());
    Open(OpenedKind::Local, false);
    EXPECT_EQ(Confirm(), 100) << "a later local gift pays the reward it always did";
}

TEST_F(CoinGift, AGiftOwedDuringARunWaitsForTheRunToEnd) {
    GrantConsent();
    Boot();
    WaitForMenu();
    FindObjectOfType<MainMenu>()->startButton->Press();
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }));
    // Delivered in the foreground during play. A remote gift is owed in that case too, but its
    // popup must wait.
    Open(OpenedKind::Remote, true, {{"coins", "60"}});
    StepSeconds(2);
    EXPECT_FALSE(Gift()) << "no popup takes the player's finger in a run";
    GameManager::Instance->ReturnToMenu();
    ASSERT_TRUE(StepUntil([this] { return Gift() != nullptr; }, 900));
    EXPECT_EQ(Confirm(), 60);
}

TEST_F(CoinGift, ANotificationOpenedWhileTheGameRunsReachesItAsAForegroundOne) {
    GrantConsent();
    Boot();
    WaitForMenu();
    // Both are handed over as background openings, yet arrive as foreground ones because the game
    // is already running.
    ASSERT_TRUE(Notifications::HandOver({OpenedKind::Remote, "", false, {{"coins", "70"}}}, nullptr));
    ASSERT_TRUE(Notifications::HandOver({}, nullptr));
    // Steps just past the interval named by HANDOVER_SECONDS, so that the handed-over
    // notifications have been picked up.
    StepSeconds(NotificationManager::HANDOVER_SECONDS + 0.1f);
    EXPECT_EQ(Confirm(), 70);
    EXPECT_EQ(Sent("openedNotificationRemoteForground"), std::vector<float>{100});
    // The remote one was taken first and raised the reward from 100 to 70's value, so the local
    // event after it reports 70.
    EXPECT_EQ(Sent("openedNotificationLocalForeground"), std::vector<float>{70});
    EXPECT_FALSE(Gift()) << "the local one, opened in the foreground, pays nothing";
}

TEST_F(CoinGift, AGiftPopupThatGoesUnconfirmedIsOwedStill) {
    GrantConsent();
    Boot();
    WaitForMenu();
    Open(OpenedKind::Local, false);
    ASSERT_TRUE(Gift());
    // Loading the scene again removes the popup before anyone confirms it. The debt must outlive
    // the scene, so that the popup comes back and pays once.
    ReloadMain();
    ASSERT_TRUE(StepUntil([this] { return Gift() != nullptr; }, 300));
    EXPECT_EQ(Confirm(), 100);
}

}  // namespace
}  // namespace wl::test
