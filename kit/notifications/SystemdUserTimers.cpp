/*
 * Shows reminders by writing a timer unit and a service unit into the user's systemd folder and
 * driving `systemctl --user` to load and start them. Install writes both files before it talks to
 * systemd; Remove goes the other way, stopping the timer before deleting the files. Both find the
 * units through a base name that the constructor derives once from the data folder. Install stops
 * at the first failing step and passes its reason up, while Remove carries on regardless. The
 * static helpers need no instance, so a caller can ask whether and where timers work before
 * building one.
 */
#include "kit/notifications/SystemdUserTimers.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/storage/AtomicFile.h"

namespace wl::notifications {
namespace {

// Formats seconds since the epoch as UTC, dropping any fraction: 1767259800.7 becomes 1767259800,
// which "%H:%M:%S" prints as 09:30:00.
std::string UtcText(double seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(std::floor(seconds));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

}  // namespace

SystemdUserTimers::SystemdUserTimers(std::filesystem::path unitDir, std::vector<std::string> notifier,
                                     const std::filesystem::path& dataFolder,
                                     std::shared_ptr<desktop::CommandRunner> runner)
    : unitDir_(std::move(unitDir)),
      notifier_(std::move(notifier)),
      base_(UnitBaseName(dataFolder)),
      runner_(std::move(runner)) {}

// Looks only for a socket file and the systemctl program; no connection is opened. An unset or
// relative runtime folder counts as unreachable.
bool SystemdUserTimers::Reachable() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return false;
    struct stat st {};
    const std::string socket = std::string(runtime) + "/systemd/private";
    return stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && desktop::FindOnPath("systemctl");
}

std::filesystem::path SystemdUserTimers::UserUnitDir() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty value is ignored, as the XDG base directory rules ask, and the HOME path
    // is used instead.
    if (config && config[0] == '/') return std::filesystem::path(config) / "systemd" / "user";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && home[0] ? home : "/") / ".config" / "systemd" / "user";
}

// The folder is tidied as text before hashing, so "/a/b/", "/a/./b" and "/a/b" share one name,
// while a symlink to the same place gets another. Any change to the tidying or the hash renames
// the units, and Remove would no longer find timers installed under the old name.
std::string SystemdUserTimers::UnitBaseName(const std::filesystem::path& dataFolder) {
    // FNV-1a: short, stable across builds and machines.
    std::string folder = dataFolder.lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : folder) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen digits, padded with zeros, and the closing null fill the buffer exactly.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string("wakeline-reminder-") + hex;
}

// The quotes keep an argument with spaces in one piece: 50% "off" becomes "50%% \"off\"".
std::optional<std::string> SystemdUserTimers::QuoteArgument(const std::string& value) {
    std::string out = "\"";
    for (const char c : value) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return std::nullopt;
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            // systemd's specifiers and variables would otherwise be expanded.
            case '%': out += "%%"; break;
            case '$': out += "$$"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

std::optional<std::string> SystemdUserTimers::ServiceText(std::string* problem) const {
    if (notifier_.empty()) {
        if (problem) *problem = "no notifier command";
        return std::nullopt;
    }
    std::string exec;
    for (const std::string& arg : notifier_) {
        const auto quoted = QuoteArgument(arg);
        if (!quoted) {
            if (problem) *problem = "the notifier's command holds a line break or control character, which no unit file can hold";
            return std::nullopt;
        }
        exec += (exec.empty() ? "" : " ") + *quoted;
    }
    // There is no [Install] section because the service is never enabled itself; the timer's Unit=
    // line starts it.
    return "[Unit]\n"
           "Description=Wakeline reminder\n"
           "\n"
           "[Service]\n"
           "Type=exec\n"
           "ExecStart=" + exec + "\n";
}

// A due time of 1767259800 gives "OnCalendar=*-*-* 09:30:00 UTC". Persistent=true makes systemd
// catch up on a run missed while the timer was inactive, and AccuracySec=1s replaces its looser
// default of a minute.
std::string SystemdUserTimers::TimerText(const Pending& pending) const {
    // Every day at the reminder's time of day; the notifier shows nothing
    // before the first due time, so the first showing is the due one.
    return "[Unit]\n"
           "Description=Wakeline reminder, first due " + UtcText(pending.due, "%Y-%m-%d %H:%M:%S") + " UTC\n"
           "\n"
           "[Timer]\n"
           "OnCalendar=*-*-* " + UtcText(pending.due, "%H:%M:%S") + " UTC\n"
           "AccuracySec=1s\n"
           "Persistent=true\n"
           "Unit=" + base_ + ".service\n"
           "\n"
           "[Install]\n"
           "WantedBy=timers.target\n";
}

bool SystemdUserTimers::Systemctl(std::vector<std::string> args, std::string* problem) {
    args.insert(args.begin(), {"systemctl", "--user"});
    const desktop::CommandResult r = runner_->Run(args, COMMAND_TIMEOUT_SECONDS);
    // Both are needed: a command that never started has no meaningful exit status.
    if (r.started && r.status == 0) return true;
    if (problem) {
        std::string command;
        for (const std::string& a : args) command += (command.empty() ? "" : " ") + a;
        *problem = command + " failed" + (r.problem.empty() ? std::string() : ": " + r.problem);
    }
    return false;
}

// The service text is built first, so a command that cannot be quoted leaves no file behind. Both
// files must be on disk before daemon-reload, which is when systemd reads them. If a later step
// fails, the files stay, and Installed and Remove still see them.
bool SystemdUserTimers::Install(const Pending& pending, std::string* problem) {
    const auto service = ServiceText(problem);
    if (!service) return false;
    if (!AtomicFile::WriteAtomic(servicePath(), *service, problem)) return false;
    if (!AtomicFile::WriteAtomic(timerPath(), TimerText(pending), problem)) return false;
    if (!Systemctl({"daemon-reload"}, problem)) return false;
    // A timer already running keeps its old time until it is restarted.
    return Systemctl({"enable", base_ + ".timer"}, problem) && Systemctl({"restart", base_ + ".timer"}, problem);
}

// Asks the disk, not systemd: true means the timer's unit file exists, not that the timer is
// running.
bool SystemdUserTimers::Installed() const {
    std::error_code ec;
    return std::filesystem::exists(timerPath(), ec);
}

void SystemdUserTimers::Remove() {
    std::error_code ec;
    // Either file is enough, so an Install that stopped after writing only the service is cleaned
    // up too. With neither, systemctl is not run at all.
    const bool any = std::filesystem::exists(timerPath(), ec) || std::filesystem::exists(servicePath(), ec);
    if (!any) return;
    // Comes before the files go, since systemctl needs the unit in place to disable it; --now also
    // stops the running timer. The reload at the end makes systemd forget the deleted units.
    Systemctl({"disable", "--now", base_ + ".timer"}, nullptr);
    std::filesystem::remove(timerPath(), ec);
    std::filesystem::remove(servicePath(), ec);
    Systemctl({"daemon-reload"}, nullptr);
}

std::string SystemdUserTimers::Describe() const { return "the per-user systemd timer " + timerPath().string(); }

}  // namespace wl::notifications
