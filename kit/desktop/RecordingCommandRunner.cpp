/*
 * Appends each command to the log and reports success without starting anything.
 */
#include "kit/desktop/RecordingCommandRunner.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace wl::desktop {

void RecordingCommandRunner::Record(const std::vector<std::string>& argv) {
    std::error_code ec;
    std::filesystem::create_directories(log_.parent_path(), ec);
    // The stream is a temporary, closed at the end of the statement, so the line is handed over
    // before Record returns.
    std::ofstream(log_, std::ios::app) << nlohmann::json(argv).dump() << "\n";
}

CommandResult RecordingCommandRunner::Run(const std::vector<std::string>& argv, double) {
    Record(argv);
    CommandResult r;
    r.started = true;
    r.status = 0;
    return r;
}

bool RecordingCommandRunner::Start(const std::vector<std::string>& argv, std::string*) {
    Record(argv);
    return true;
}

}  // namespace wl::desktop
