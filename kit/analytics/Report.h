#pragma once
// What the recorded analytics say, for the people who make the game: how
// many sessions and runs, the median distance of a run, and how many events
// of each kind, over the daily files of the last few days. A file that is
// damaged (a line that is not an event) is named with the reason and left
// out whole.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace wl::analytics {

struct Summary {
    int days = 0;
    int files = 0;        // read and counted
    long events = 0;
    long sessions = 0;
    long runs = 0;        // runs started (a continue is no new run)
    std::vector<double> distances;  // metres of each run that ended in a loss
    std::map<std::string, long> perKind;
    std::vector<std::string> problems;  // one line per file left out

    double medianDistance() const;
};

class Report {
public:
    // A damaged file is no summary of the game; beyond this it is not read.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

    // The files of the `days` calendar days (UTC) up to and including the
    // day of `nowUnixSeconds`.
    static Summary Summarise(const std::filesystem::path& folder, int days, double nowUnixSeconds);
    static std::string Format(const Summary& summary, const std::filesystem::path& folder);
};

}  // namespace wl::analytics
