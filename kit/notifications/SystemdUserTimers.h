#pragma once
// Reminders through the per-user systemd: a timer unit that fires every day
// at the reminder's time of day, and a service unit that runs the game's
// notifier (`wakeline --show-reminder`), which shows the desktop notification
// once the reminder is due and starts the game when the player opens it.
// The units are named after the data folder, so two profiles keep their own.
// Every value written into a unit is quoted for systemd (specifiers and
// variables included); a value no unit line can hold (a line break) refuses
// the timer.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/desktop/CommandRunner.h"
#include "kit/notifications/ReminderTimers.h"

namespace wl::notifications {

class SystemdUserTimers : public ReminderTimers {
public:
    static constexpr double COMMAND_TIMEOUT_SECONDS = 10;

    // `unitDir` is where the user's units live; `notifier` is the command
    // that shows a due reminder; `dataFolder` names the units.
    SystemdUserTimers(std::filesystem::path unitDir, std::vector<std::string> notifier,
                      const std::filesystem::path& dataFolder, std::shared_ptr<desktop::CommandRunner> runner);

    // Whether a per-user systemd answers here: its private socket under
    // $XDG_RUNTIME_DIR and systemctl on PATH.
    static bool Reachable();
    // $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
    static std::filesystem::path UserUnitDir();
    // "wakeline-reminder-" and a hash of the folder.
    static std::string UnitBaseName(const std::filesystem::path& dataFolder);

    // One argument quoted for an Exec line; nullopt for one holding a control character.
    static std::optional<std::string> QuoteArgument(const std::string& value);
    // The unit texts for `pending`; nullopt (with the reason) when the notifier's command cannot be written.
    std::optional<std::string> ServiceText(std::string* problem) const;
    std::string TimerText(const Pending& pending) const;

    bool Install(const Pending& pending, std::string* problem) override;
    void Remove() override;
    bool Installed() const override;
    std::string Describe() const override;

    std::filesystem::path servicePath() const { return unitDir_ / (base_ + ".service"); }
    std::filesystem::path timerPath() const { return unitDir_ / (base_ + ".timer"); }

private:
    bool Systemctl(std::vector<std::string> args, std::string* problem);

    std::filesystem::path unitDir_;
    std::vector<std::string> notifier_;
    std::string base_;
    std::shared_ptr<desktop::CommandRunner> runner_;
};

}  // namespace wl::notifications
