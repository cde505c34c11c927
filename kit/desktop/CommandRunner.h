#pragma once
// Starting other programs of the desktop (the service manager's control
// command, the notifier, the link opener). Every command is an argument
// vector handed to the program as it is: no shell ever reads it, so a path
// or a value with spaces, quotes or semicolons stays one argument. The runner
// is a seam: tests hand in one that records what would have run.
#include <string>
#include <vector>

namespace wl::desktop {

struct CommandResult {
    bool started = false;  // the program was found and began
    int status = -1;       // its exit status; -1 when it did not end by itself
    std::string output;    // what it wrote on its standard output (capped)
    std::string problem;   // why it did not start, or what it wrote on its error output
};

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Runs argv (argv[0] looked up on PATH) and waits at most timeoutSeconds
    // for it; one still running then is killed.
    virtual CommandResult Run(const std::vector<std::string>& argv, double timeoutSeconds) = 0;
    // Starts argv and does not wait for it (a browser, the game itself).
    virtual bool Start(const std::vector<std::string>& argv, std::string* problem) = 0;
};

// The system's own: posix_spawnp, pipes for the outputs, a standard input of
// /dev/null.
class SystemCommandRunner : public CommandRunner {
public:
    // More output than any of our helpers writes.
    static constexpr std::size_t MAX_OUTPUT = 64 * 1024;

    CommandResult Run(const std::vector<std::string>& argv, double timeoutSeconds) override;
    bool Start(const std::vector<std::string>& argv, std::string* problem) override;
};

// Whether `program` names an executable file on PATH (or is a path to one).
bool FindOnPath(const std::string& program);

// This process's own executable, from the kernel; empty where unknown.
std::string SelfExecutable();

}  // namespace wl::desktop
