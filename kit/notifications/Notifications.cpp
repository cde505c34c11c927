/*
 * Keeps the pending reminders in memory, mirrors them to the schedule file and gives the earliest
 * one to the desktop's timer. Scheduling and cancelling load the saved schedule first if that has
 * not happened yet, so they work on what an earlier run left. Opened notifications take a separate
 * path: they are queued by Deliver or CollectHandedOver and raised by DispatchOpened, while
 * HandOver leaves one in a folder for another process. The state is static and has no lock, so the
 * calls belong on one thread.
 */
#include "kit/notifications/Notifications.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonText.h"
#include "kit/desktop/CommandRunner.h"
#include "kit/desktop/RecordingCommandRunner.h"
#include "kit/notifications/ScheduleFile.h"
#include "kit/notifications/SystemdUserTimers.h"

namespace wl::notifications {

// Forgets state in memory only: the schedule file is left alone and the timers are let go without
// a call to Remove.
void Notifications::ResetStatics() {
    consent_ = PrivacyConsent::Unknown;
    initialised_ = false;
    pending_.clear();
    timers_.reset();
    timersChosen_ = false;
    nowhereLogged_ = false;
    opened_.clear();
    notifierCommand.clear();
    OnLocalNotificationOpened.Clear();
    OnRemoteNotificationOpened.Clear();
    OnPushTokenReceived.Clear();
}

std::filesystem::path Notifications::SchedulePath() { return Application::persistentDataPath() / SCHEDULE_FILE; }

void Notifications::GrantConsent() { consent_ = PrivacyConsent::Granted; }

void Notifications::RevokeConsent() {
    consent_ = PrivacyConsent::Revoked;
    if (initialised_) CancelAllPending();
}

// Null counts as a choice too: Initialise then looks for no timers of its own, and reminders stay
// in the file.
void Notifications::UseTimers(std::shared_ptr<ReminderTimers> timers) {
    timers_ = std::move(timers);
    timersChosen_ = true;
}

void Notifications::Initialise() {
    if (initialised_) return;
    // Set before the work, so the schedule is loaded once even if the load reports a problem.
    initialised_ = true;
    const ScheduleFile::Loaded loaded = ScheduleFile::Load(SchedulePath());
    if (!loaded.problem.empty()) Log::Warning(loaded.problem);
    pending_ = loaded.pending;
    if (timersChosen_) return;
    timersChosen_ = true;
    std::vector<std::string> notifier = notifierCommand;
    if (notifier.empty()) notifier = {desktop::SelfExecutable(), "--show-reminder"};
    const char* pretend = std::getenv(SERVICE_MANAGER_DIR_VARIABLE);
    // A variable that is set but empty counts as unset. When it names a folder, the real service
    // manager is not even probed.
    if (pretend && pretend[0]) {
        const std::filesystem::path dir(pretend);
        timers_ = std::make_shared<SystemdUserTimers>(
            dir / "units", notifier, Application::persistentDataPath(),
            std::make_shared<desktop::RecordingCommandRunner>(dir / "commands.log"));
    } else if (SystemdUserTimers::Reachable()) {
        timers_ = std::make_shared<SystemdUserTimers>(SystemdUserTimers::UserUnitDir(), notifier,
                                                      Application::persistentDataPath(),
                                                      std::make_shared<desktop::SystemCommandRunner>());
    }
}

// A failed save is only logged. The list in memory stays as it is, and the next change tries to
// write it again.
void Notifications::Store() {
    std::string error;
    if (!ScheduleFile::Save(SchedulePath(), pending_, &error)) Log::Warning("The reminder schedule was not saved: " + error);
}

void Notifications::CancelAllPending() {
    if (!initialised_) Initialise();
    // Removed even when the list is empty, since a timer from an earlier run may still be
    // installed.
    if (timers_) timers_->Remove();
    // Nothing to write when nothing was there and no file is either.
    std::error_code ec;
    if (pending_.empty() && !std::filesystem::exists(SchedulePath(), ec)) return;
    pending_.clear();
    Store();
}

void Notifications::Schedule(double delaySeconds, const Content& content, double repeatSeconds) {
    if (!initialised_) Initialise();
    // Unknown is refused just like Revoked: only an explicit grant lets a reminder in.
    if (consent_ != PrivacyConsent::Granted) {
        Log::Warning("A notification was not scheduled: the player has not allowed notifications");
        return;
    }
    Pending p;
    p.content = content;
    // Stored as a moment rather than a delay, so it still holds after a restart: 3600 seconds
    // asked for at 10000 is due at 13600.
    p.due = WallClock::Now() + delaySeconds;
    p.repeatSeconds = repeatSeconds;
    pending_.push_back(std::move(p));
    // Saved before the timer is installed, because the program the timer runs finds its reminder
    // by reading this file.
    Store();
    InstallFirst();
}

void Notifications::Reschedule(double delaySeconds, const Content& content, double repeatSeconds) {
    if (!initialised_) Initialise();
    // Without consent the old reminders and their timer still go; the Schedule call then only logs
    // its refusal.
    if (consent_ != PrivacyConsent::Granted) {
        CancelAllPending();
        Schedule(delaySeconds, content, repeatSeconds);
        return;
    }
    // Neither saved nor taken from the timer here: Schedule writes the new list in one save, and
    // its Install call replaces the reminder the timer carries. Consent was checked above, so
    // Schedule cannot turn back in between.
    pending_.clear();
    Schedule(delaySeconds, content, repeatSeconds);
}

void Notifications::InstallFirst() {
    if (pending_.empty()) return;
    // No timers is a normal state, not a failure, so it is logged once and not for every reminder.
    if (!timers_) {
        if (!nowhereLogged_) {
            nowhereLogged_ = true;
            Log::Info("No per-user service manager here: reminders are kept in " + SchedulePath().string() +
                      " but no desktop notification will show them");
        }
        return;
    }
    // One timer per data folder: it carries the earliest reminder.
    const Pending* first = &pending_.front();
    // The list is in the order of scheduling, not of due times, hence the search. For dues 500,
    // 300, 300 the second entry is chosen, as a tie keeps the earlier one.
    for (const Pending& p : pending_)
        if (p.due < first->due) first = &p;
    std::string problem;
    if (!timers_->Install(*first, &problem))
        Log::Warning("The reminder was kept but no timer shows it: " + problem);
}

void Notifications::Deliver(Opened opened) { opened_.push_back(std::move(opened)); }

void Notifications::DispatchOpened() {
    if (opened_.empty()) return;
    std::vector<Opened> keep;
    std::vector<Opened> now;
    for (Opened& o : opened_) {
        auto& event = o.kind == OpenedKind::Local ? OnLocalNotificationOpened : OnRemoteNotificationOpened;
        (event.HasSubscribers() ? now : keep).push_back(std::move(o));
    }
    // The queue is settled before any handler runs. A handler may call Deliver, and what it adds
    // then waits for the next dispatch instead of changing a list being walked. Notifications
    // without a subscriber stay queued in their order.
    opened_ = std::move(keep);
    for (const Opened& o : now) {
        if (o.kind == OpenedKind::Local)
            OnLocalNotificationOpened.Raise(o);
        else
            OnRemoteNotificationOpened.Raise(o);
    }
}

namespace {
std::filesystem::path HandoverFolder() {
    return Application::persistentDataPath() / Notifications::HANDOVER_FOLDER;
}

// An opened notification from its handed-over text, or nullopt with the reason.
std::optional<Opened> OpenedFromText(const std::string& text, std::string* error) {
    const auto doc = JsonText::Parse(text, error);
    if (!doc) return std::nullopt;
    const auto fail = [error](const char* why) -> std::optional<Opened> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!doc->is_object()) return fail("expected an object");
    const auto kind = doc->find("kind");
    if (kind == doc->end() || !kind->is_string() || (*kind != "local" && *kind != "remote"))
        return fail("kind: expected \"local\" or \"remote\"");
    Opened opened;
    opened.kind = *kind == "remote" ? OpenedKind::Remote : OpenedKind::Local;
    // HandOver does not write this flag; it is true by definition, since the game that collects
    // the text is running.
    opened.foreground = true;
    // A missing actionId or data leaves the field empty, but one of the wrong type refuses the
    // whole text, so nothing half-read is delivered.
    if (const auto action = doc->find("actionId"); action != doc->end()) {
        if (!action->is_string()) return fail("actionId: expected a text");
        opened.actionId = action->get<std::string>();
    }
    if (const auto data = doc->find("data"); data != doc->end()) {
        if (!data->is_object()) return fail("data: expected an object of texts");
        for (const auto& [key, value] : data->items()) {
            if (!value.is_string()) return fail("data: expected an object of texts");
            opened.data[key] = value.get<std::string>();
        }
    }
    return opened;
}
}  // namespace

bool Notifications::HandOver(const Opened& opened, std::string* error) {
    nlohmann::json doc{{"kind", opened.kind == OpenedKind::Remote ? "remote" : "local"},
                       {"actionId", opened.actionId},
                       {"data", opened.data}};
    static int counter = 0;
    // The time puts the files in order, the process id keeps two processes apart, and the counter
    // separates calls within one millisecond. The first call of process 42 at 5000.25 seconds
    // gives 5000250-42-1.json.
    const std::string name = std::to_string(static_cast<long long>(WallClock::Now() * 1000)) + "-" +
                             std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".json";
    return AtomicFile::WriteAtomic(HandoverFolder() / name, doc.dump(), error);
}

void Notifications::CollectHandedOver() {
    std::error_code ec;
    const std::filesystem::path folder = HandoverFolder();
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Half-written files carry a temporary suffix; those kept aside another.
        if (entry.path().extension() == ".json" && name[0] != '.') files.push_back(entry.path());
    }
    // Oldest first: the names begin with the time they were handed over.
    std::sort(files.begin(), files.end());
    // Cut after sorting, so the oldest are taken now and the rest stay in the folder for a later
    // collection.
    if (files.size() > MAX_HANDED_OVER) files.resize(MAX_HANDED_OVER);
    for (const std::filesystem::path& file : files) {
        std::string error;
        const auto text = AtomicFile::ReadAll(file, &error, MAX_HANDOVER_BYTES);
        std::optional<Opened> opened;
        if (text) opened = OpenedFromText(*text, &error);
        if (opened) {
            // Removed once it has been read, so that a later collection does not deliver it again.
            std::filesystem::remove(file, ec);
            Deliver(std::move(*opened));
            continue;
        }
        const auto aside = AtomicFile::MoveAside(file, ec);
        Log::Warning("A notification handed over in " + file.string() + " could not be read (" + error + ")" +
                     (aside.empty() ? std::string("; it was removed") : "; it was kept as " + aside.string()));
        // A damaged file that could not be moved must not stay under its name, or it would take
        // one of the places in every later collection.
        if (aside.empty()) std::filesystem::remove(file, ec);
    }
}

void Notifications::DeliverPushToken(const std::string& token) { OnPushTokenReceived.Raise(token); }

}  // namespace wl::notifications
