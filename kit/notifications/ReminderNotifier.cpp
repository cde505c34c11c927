/*
 * Shows the longest-due reminder of the saved schedule as a desktop notification and starts the
 * game when the player picks its action. ShowIfDue chooses the reminder, runs the command
 * NotifyCommand builds and waits for it, then reads the answer from its output. One call shows at
 * most one reminder.
 */
#include "kit/notifications/ReminderNotifier.h"

#include "kit/notifications/ScheduleFile.h"

namespace wl::notifications {

// `--wait` keeps notify-send running until the notification is closed, so that it can print the
// chosen action. The bare `--` ends the options: a title that begins with a dash is still shown as
// text.
std::vector<std::string> ReminderNotifier::NotifyCommand(const Content& content) {
    return {"notify-send", "--app-name=Wakeline", std::string("--action=") + ACTION + "=Play", "--wait",
            "--", content.title, content.body};
}

ReminderNotifier::Outcome ReminderNotifier::ShowIfDue(const std::filesystem::path& schedule, double now,
                                                      const std::vector<std::string>& game,
                                                      desktop::CommandRunner& runner, std::string* message) {
    const auto say = [message](std::string text) {
        if (message) *message = std::move(text);
    };
    const ScheduleFile::Loaded loaded = ScheduleFile::Load(schedule, /*moveAside=*/false);
    if (!loaded.problem.empty()) {
        say(loaded.problem);
        return Outcome::Failed;
    }
    // With now at 1000, a reminder due at 1060 counts and one at 1061 does not; if another was due
    // at 900, that one wins.
    const Pending* due = nullptr;
    for (const Pending& p : loaded.pending)
        if (p.due <= now + EARLY_SECONDS && (!due || p.due < due->due)) due = &p;
    if (!due) {
        say("no reminder is due");
        return Outcome::NothingDue;
    }
    const desktop::CommandResult shown = runner.Run(NotifyCommand(due->content), WAIT_SECONDS);
    if (!shown.started) {
        say("the reminder could not be shown: " + shown.problem + " (notify-send comes with libnotify-bin)");
        return Outcome::Failed;
    }
    std::string action = shown.output;
    while (!action.empty() && (action.back() == '\n' || action.back() == '\r' || action.back() == ' ')) action.pop_back();
    // Output other than the action's name, including none at all, means the notification was shown
    // but not opened.
    if (action != ACTION) {
        say("the reminder was shown");
        return Outcome::Shown;
    }
    std::vector<std::string> open = game;
    open.push_back("--open-notification");
    open.push_back("local");
    std::string problem;
    if (!runner.Start(open, &problem)) {
        say("the reminder was opened but the game could not be started: " + problem);
        return Outcome::Failed;
    }
    say("the reminder was opened; the game is starting");
    return Outcome::Opened;
}

}  // namespace wl::notifications
