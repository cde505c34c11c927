#pragma once
// Runs the game binary as a player or a script would, and collects what it
// printed (stdout and stderr together) and its exit status.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace wl::test {

struct GameRun {
    int status = -1;
    std::string out;
};

// `env` goes before the binary, e.g. "env -u DISPLAY".
inline GameRun RunGame(const std::string& binary, const std::string& args, const std::string& env = {}) {
    const std::string cmd = env + " " + binary + " " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.out += buf.data();
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace wl::test
