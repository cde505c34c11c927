#pragma once
// A runner that runs nothing: it writes each command it is given as one line
// (a JSON array of the arguments) to a log file and answers that the command
// worked. With WAKELINE_SERVICE_MANAGER_DIR set, the game talks to this one
// instead of the desktop, so tests and trial runs never touch the player's
// own service manager.
#include <filesystem>

#include "kit/desktop/CommandRunner.h"

namespace wl::desktop {

class RecordingCommandRunner : public CommandRunner {
public:
    explicit RecordingCommandRunner(std::filesystem::path log) : log_(std::move(log)) {}

    CommandResult Run(const std::vector<std::string>& argv, double timeoutSeconds) override;
    bool Start(const std::vector<std::string>& argv, std::string* problem) override;

    const std::filesystem::path& log() const { return log_; }

private:
    void Record(const std::vector<std::string>& argv);
    std::filesystem::path log_;
};

}  // namespace wl::desktop
