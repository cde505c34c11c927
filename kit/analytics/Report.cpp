#include "kit/analytics/Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonText.h"
#include "kit/analytics/EventLine.h"
#include "kit/analytics/Recorder.h"

namespace wl::analytics {
namespace fs = std::filesystem;

namespace {
// What one file adds, kept apart until the file has read whole.
struct FileCounts {
    long events = 0;
    std::set<std::string> sessions;
    long runs = 0;
    std::vector<double> distances;
    std::map<std::string, long> perKind;
};

// Counts one file; the reason it cannot, or empty. A run begins with a
// start that does not follow a loss (a start after a loss is the run's
// continue) and its distance is that of its deepest loss.
std::string CountFile(const std::string& text, FileCounts& counts) {
    struct Run {
        bool open = false;
        bool lastWasLoss = false;
        double deepest = -1;
    };
    std::map<std::string, Run> runs;  // per session
    const auto end = [&](Run& run) {
        if (run.open && run.deepest >= 0) counts.distances.push_back(run.deepest);
        run = Run{};
    };
    std::size_t start = 0;
    long lineNumber = 0;
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        ++lineNumber;
        const std::string_view line(text.data() + start, stop - start);
        start = stop + 1;
        if (line.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber);
        // An event is a few values deep and long: a line of thousands (or
        // nested far) is no event, and is refused before it costs their memory.
        std::string why;
        const std::optional<nlohmann::json> parsed = JsonText::Parse(line, &why);
        // A last line without its newline is one the game was writing when it
        // was stopped (or is writing now): left out, the file is still good.
        if (!parsed && stop == text.size()) break;
        if (!parsed) return where + " is not JSON (" + why + ")";
        const nlohmann::json& event = *parsed;
        const auto field = [&](const char* key) -> const nlohmann::json* {
            if (!event.is_object()) return nullptr;
            auto it = event.find(key);
            return it == event.end() ? nullptr : &*it;
        };
        const nlohmann::json* kind = field("kind");
        const nlohmann::json* session = field("session");
        if (!kind || !kind->is_string() || !session || !session->is_string() || !field("time"))
            return where + " is not an event (no kind, session or time)";
        const std::string& k = kind->get_ref<const std::string&>();
        const std::string& s = session->get_ref<const std::string&>();
        ++counts.events;
        ++counts.perKind[k];
        counts.sessions.insert(s);
        if (k != "progression") continue;
        const nlohmann::json* status = field("status");
        const nlohmann::json* score = field("score");
        if (!status || !status->is_string()) return where + ": a progression without a status";
        const std::string& st = status->get_ref<const std::string&>();
        Run& run = runs[s];
        if (st == "Start") {
            if (!run.lastWasLoss) {
                end(run);
                run.open = true;
                ++counts.runs;
            }
            run.lastWasLoss = false;
        } else if (st == "Fail") {
            if (!score || !score->is_number()) return where + ": a loss without a score";
            run.deepest = std::max(run.deepest, score->get<double>());
            run.lastWasLoss = true;
        } else if (st == "Complete") {
            end(run);
        }
    }
    for (auto& [session, run] : runs) end(run);
    return {};
}
}  // namespace

// Sorts a copy, because the method is const and `distances` keeps its order. An even count takes
// the mean of the middle two: 100 and 300 give 200.
double Summary::medianDistance() const {
    if (distances.empty()) return 0;
    std::vector<double> d = distances;
    std::sort(d.begin(), d.end());
    const std::size_t n = d.size();
    return n % 2 ? d[n / 2] : (d[n / 2 - 1] + d[n / 2]) / 2;
}

Summary Report::Summarise(const fs::path& folder, int days, double nowUnixSeconds) {
    Summary summary;
    summary.days = std::max(days, 1);
    char time[32];
    EventLine::FormatTime(nowUnixSeconds, time);
    const long today = Recorder::DayNumber(std::string_view(time, 10));
    std::set<std::string> sessions;
    std::vector<std::pair<long, fs::path>> files;
    std::error_code ec;
    // A folder that cannot be opened sets `ec` instead of throwing; the loop then does not run and
    // the summary holds no files.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != Recorder::FileName("YYYY-MM-DD").size() || name.rfind("events-", 0) != 0) continue;
        const long day = Recorder::DayNumber(std::string_view(name).substr(7, 10));
        // Building the name again from its date also checks the ending, which the length and the
        // prefix leave open.
        if (day < 0 || name != Recorder::FileName(name.substr(7, 10))) continue;
        // With today at 20000 and 7 days, the days 19994 to 20000 are taken; a file dated in the
        // future is not.
        if (day > today - summary.days && day <= today) files.emplace_back(day, it->path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& [day, path] : files) {
        std::string error;
        const std::optional<std::string> text = AtomicFile::ReadAll(path, &error, MAX_FILE_BYTES);
        FileCounts counts;
        std::string problem = text ? CountFile(*text, counts) : "cannot be read: " + error;
        if (!problem.empty()) {
            summary.problems.push_back(path.string() + " is damaged and was skipped: " + problem);
            continue;
        }
        ++summary.files;
        summary.events += counts.events;
        summary.runs += counts.runs;
        // A session that spans two days is in two files; the set counts it once.
        sessions.insert(counts.sessions.begin(), counts.sessions.end());
        summary.distances.insert(summary.distances.end(), counts.distances.begin(), counts.distances.end());
        for (const auto& [kind, n] : counts.perKind) summary.perKind[kind] += n;
    }
    summary.sessions = static_cast<long>(sessions.size());
    return summary;
}

std::string Report::Format(const Summary& s, const fs::path& folder) {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "analytics of the last %d day%s in %s: %d file%s\n", s.days, s.days == 1 ? "" : "s",
                  folder.string().c_str(), s.files, s.files == 1 ? "" : "s");
    out += line;
    std::snprintf(line, sizeof line, "sessions: %ld\nruns: %ld\nmedian distance: %.0f m (%zu runs ended)\nevents: %ld\n",
                  s.sessions, s.runs, s.medianDistance(), s.distances.size(), s.events);
    out += line;
    for (const auto& [kind, n] : s.perKind) {
        // A kind is read from the files: it is printed as text only.
        std::snprintf(line, sizeof line, "  %s: %ld\n", Log::Printable(kind, 200).c_str(), n);
        out += line;
    }
    return out;
}

}  // namespace wl::analytics
