#pragma once
// What the reminder timer runs (`wakeline --show-reminder`): when a reminder
// of the schedule is due, it shows it as a desktop notification through the
// freedesktop notification service (notify-send) with a "Play" action, and
// when the player opens it, starts the game as
// `wakeline --open-notification local`. It only reads the schedule, so it
// runs beside a game that is open.
#include <filesystem>
#include <string>
#include <vector>

#include "kit/desktop/CommandRunner.h"
#include "kit/notifications/LocalNotification.h"

namespace wl::notifications {

class ReminderNotifier {
public:
    // A timer may fire a little before the due second.
    static constexpr double EARLY_SECONDS = 60;
    // A notification nobody answers gives up after this long.
    static constexpr double WAIT_SECONDS = 12 * 3600;
    static constexpr const char* ACTION = "open";

    enum class Outcome { NothingDue, Shown, Opened, Failed };

    // `game` is the command that starts the game (program and its data
    // folder); `now` is calendar seconds. `message` says what happened.
    static Outcome ShowIfDue(const std::filesystem::path& schedule, double now, const std::vector<std::string>& game,
                             desktop::CommandRunner& runner, std::string* message);

    // The notify-send command for `content`.
    static std::vector<std::string> NotifyCommand(const Content& content);
};

}  // namespace wl::notifications
