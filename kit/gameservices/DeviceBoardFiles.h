#pragma once
// The leaderboard files in the cloud folder: each device appends the reports
// of its signed-in players to files of its own (one per player), under
// <cloud>/leaderboards, and reads every device's files into its boards. The
// file name is built from the device id and the player's name in hex, so a
// name never becomes a path. One report per line:
//   wl1 <TAB> device <TAB> player <TAB> board <TAB> value <TAB> seq <TAB> time-ms
// A line that is cut short (a device stopped mid-write, a sync still under
// way) or does not read as a report is skipped; its file is outside input.
// A link in place of this device's own file is never written through.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/gameservices/LeaderboardStore.h"

namespace wl::gameservices {

class DeviceBoardFiles {
public:
    static constexpr const char* FOLDER = "leaderboards";
    static constexpr const char* EXTENSION = ".scores";
    // Far beyond any device's reports; a larger file is not read.
    static constexpr std::uintmax_t MAX_BYTES = 32u * 1024 * 1024;
    static constexpr std::size_t MAX_LINE = 256;

    static std::string FileName(const std::string& device, const std::string& player);
    static std::filesystem::path FileOf(const std::filesystem::path& cloudFolder, const std::string& device,
                                        const std::string& player);
    static std::string Line(const LeaderboardStore::Record& record);

    struct Parsed {
        LeaderboardStore::Batch batch;
        int badLines = 0;
        // Just past the last whole line: where the next read starts.
        std::size_t end = 0;
    };
    // The reports in `text` from `from` on, for the boards `boards`.
    static Parsed Parse(std::string_view text, std::size_t from, const std::set<std::string>& boards);

    // Appends one line, starting it on a line of its own should the file end
    // in a cut-short line.
    static bool Append(const std::filesystem::path& file, const std::string& line, std::string* error);

    struct MergeResult {
        int files = 0;
        int added = 0;
        int badLines = 0;
        std::vector<std::string> problems;
    };
    // Merges every device file under <cloudFolder>/leaderboards into `store`,
    // each from where its last merge ended.
    static MergeResult MergeFolder(const std::filesystem::path& cloudFolder, LeaderboardStore& store,
                                   const std::set<std::string>& boards);
};

}  // namespace wl::gameservices
