#pragma once
// One run of the program: sets up the engine and the backend from the
// command-line options, runs frames until told to stop, prints the summary.
#include <cstdint>
#include <optional>
#include <string>

namespace wl {

struct SessionOptions {
    bool headless = false;
    bool autoplay = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::uint32_t> seed;
    std::string dataDir;
    bool offline = false;
    bool dev = false;
    bool summary = false;
};

// Returns the process exit status.
int RunSession(const SessionOptions& options);

}  // namespace wl
