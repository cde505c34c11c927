#pragma once
// The notification service: the data-privacy consent for notifications, the
// pending local notifications (kept in the data folder and handed to the
// desktop's timers, see ReminderTimers), and the notifications the player
// opened, raised to the game on its main thread when it dispatches them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "kit/notifications/LocalNotification.h"
#include "kit/notifications/ReminderTimers.h"

namespace wl::notifications {

class Notifications {
public:
    static constexpr const char* SCHEDULE_FILE = "reminders.json";
    // Set to a folder, the per-user service manager is a pretend one there:
    // its units are written into DIR/units and the commands it would be sent
    // are logged to DIR/commands.log. For tests and trial runs.
    static constexpr const char* SERVICE_MANAGER_DIR_VARIABLE = "WAKELINE_SERVICE_MANAGER_DIR";

    // Application::persistentDataPath() / SCHEDULE_FILE.
    static std::filesystem::path SchedulePath();

    static PrivacyConsent consent() { return consent_; }
    static void GrantConsent();
    // Without consent nothing may be shown: every pending notification goes.
    static void RevokeConsent();

    static bool IsInitialised() { return initialised_; }
    // Loads the schedule (a damaged file is reported and kept aside) and
    // picks where reminders go: the timers given to UseTimers, else the
    // per-user systemd when it answers, else nowhere but the file (said once).
    static void Initialise();

    static void CancelAllPending();
    // Due delaySeconds from now (WallClock), then every repeatSeconds (0: once).
    static void Schedule(double delaySeconds, const Content& content, double repeatSeconds);
    // CancelAllPending and then Schedule, with the desktop's timer replaced in
    // place rather than taken away and made again.
    static void Reschedule(double delaySeconds, const Content& content, double repeatSeconds);
    static const std::vector<Pending>& pending() { return pending_; }

    // The command the timer runs to show a due reminder: the game's own
    // program with --show-reminder and whatever the app adds (its data folder).
    static inline std::vector<std::string> notifierCommand;
    // Tests and other desktops: where reminders go from the next Initialise.
    static void UseTimers(std::shared_ptr<ReminderTimers> timers);
    static ReminderTimers* timers() { return timers_.get(); }

    // A notification the player opened; the game hears of it at the next
    // DispatchOpened with a handler attached.
    static void Deliver(Opened opened);
    // A notification opened while another game runs on this data folder is
    // handed to that game through a folder of small files:
    // Application::persistentDataPath() / HANDOVER_FOLDER.
    static constexpr const char* HANDOVER_FOLDER = "opened-notifications";
    static constexpr std::size_t MAX_HANDED_OVER = 8;  // taken per collection
    static constexpr std::uintmax_t MAX_HANDOVER_BYTES = 16 * 1024;
    static bool HandOver(const Opened& opened, std::string* error);
    // Takes what other processes handed over and delivers it as opened while
    // the game was in the foreground (it was running). A damaged file is
    // reported and kept aside.
    static void CollectHandedOver();
    static void DispatchOpened();
    static std::size_t undelivered() { return opened_.size(); }
    // A push token from the push service (none on the desktop yet).
    static void DeliverPushToken(const std::string& token);

    static inline Event<const Opened&> OnLocalNotificationOpened;
    static inline Event<const Opened&> OnRemoteNotificationOpened;
    static inline Event<const std::string&> OnPushTokenReceived;

    WL_STATICS_RESET(Notifications);

private:
    static void Store();
    static void InstallFirst();

    static inline PrivacyConsent consent_ = PrivacyConsent::Unknown;
    static inline bool initialised_ = false;
    static inline std::vector<Pending> pending_;
    static inline std::shared_ptr<ReminderTimers> timers_;
    static inline bool timersChosen_ = false;
    static inline bool nowhereLogged_ = false;
    static inline std::vector<Opened> opened_;
};

}  // namespace wl::notifications
