/*
 * Turns the list of pending reminders into JSON text and back, and keeps that text on disk. Save
 * writes what Text builds; Load reads the file under a size limit and hands it to Parse, which
 * takes the whole schedule or refuses it at the first bad entry, so callers never get a partial
 * list. Load tells a file it cannot read, which it leaves alone, from one with damaged contents,
 * which it may move aside. Nothing is remembered between calls.
 */
#include "kit/notifications/ScheduleFile.h"

#include <cmath>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonText.h"

namespace wl::notifications {

std::optional<std::vector<Pending>> ScheduleFile::Parse(const std::string& text, std::string* error) {
    // `error` may be null; the caller then learns of the refusal from the nullopt alone.
    const auto fail = [error](std::string why) -> std::optional<std::vector<Pending>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string parseError;
    const auto doc = JsonText::Parse(text, &parseError);
    if (!doc) return fail(parseError);
    if (!doc->is_object() || !doc->contains("pending") || !(*doc)["pending"].is_array())
        return fail("expected an object with a \"pending\" list");
    const auto& list = (*doc)["pending"];
    if (list.size() > MAX_PENDING) return fail("more than " + std::to_string(MAX_PENDING) + " pending reminders");
    std::vector<Pending> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        // Names the entry in every message, counting from 0: a bad due time in the second reminder
        // gives "pending[1]: due: expected a number".
        const std::string at = "pending[" + std::to_string(i) + "]: ";
        if (!e.is_object()) return fail(at + "expected an object");
        Pending p;
        for (const char* key : {"title", "body"}) {
            if (!e.contains(key) || !e[key].is_string()) return fail(at + key + ": expected a text");
            const std::string& value = e[key].get_ref<const std::string&>();
            // size() counts bytes, so text outside ASCII reaches the limit with fewer than 1000
            // characters.
            if (value.size() > MAX_TEXT) return fail(at + key + ": longer than " + std::to_string(MAX_TEXT) + " bytes");
        }
        p.content.title = e["title"].get<std::string>();
        p.content.body = e["body"].get<std::string>();
        for (const char* key : {"due", "repeatSeconds"}) {
            if (!e.contains(key) || !e[key].is_number()) return fail(at + key + ": expected a number");
            const double v = e[key].get<double>();
            // NaN has to be asked for separately, because NaN < 0 is false. Zero passes for both
            // keys.
            if (!std::isfinite(v) || v < 0) return fail(at + key + ": expected a number of seconds, 0 or more");
        }
        p.due = e["due"].get<double>();
        p.repeatSeconds = e["repeatSeconds"].get<double>();
        out.push_back(std::move(p));
    }
    return out;
}

// Writes the same four keys that Parse requires, so a key renamed here must be renamed there too.
// An empty list still writes "pending": [], which Parse reads as an empty schedule.
std::string ScheduleFile::Text(const std::vector<Pending>& pending) {
    nlohmann::json list = nlohmann::json::array();
    for (const Pending& p : pending)
        list.push_back({{"title", p.content.title},
                        {"body", p.content.body},
                        {"due", p.due},
                        {"repeatSeconds", p.repeatSeconds}});
    return nlohmann::json{{"pending", list}}.dump(2) + "\n";
}

bool ScheduleFile::Save(const std::filesystem::path& file, const std::vector<Pending>& pending, std::string* error) {
    return AtomicFile::WriteAtomic(file, Text(pending), error);
}

ScheduleFile::Loaded ScheduleFile::Load(const std::filesystem::path& file, bool moveAside) {
    Loaded loaded;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return loaded;
    std::string error;
    AtomicFile::ReadFailure failure = AtomicFile::ReadFailure::None;
    const auto text = AtomicFile::ReadAll(file, &error, MAX_BYTES, &failure);
    if (!text && failure == AtomicFile::ReadFailure::Unreadable) {
        // Not damage: nothing to move aside, and nothing scheduled is known.
        loaded.problem = error;
        return loaded;
    }
    std::optional<std::vector<Pending>> parsed;
    // When the read failed for a reason other than Unreadable, `error` still holds ReadAll's
    // message and the file is treated as damaged, just as after a failed Parse.
    if (text) parsed = Parse(*text, &error);
    if (parsed) {
        loaded.pending = std::move(*parsed);
        return loaded;
    }
    loaded.problem = "the reminder schedule " + file.string() + " is damaged (" + error + ")";
    if (!moveAside) return loaded;
    const auto aside = AtomicFile::MoveAside(file, ec);
    // An empty path means the move failed: the damaged file keeps its name, and the next Save to
    // that path replaces it.
    if (aside.empty())
        loaded.problem += "; it could not be moved aside: " + ec.message();
    else
        loaded.problem += "; it was kept as " + aside.string() + " and a new schedule is started";
    return loaded;
}

}  // namespace wl::notifications
