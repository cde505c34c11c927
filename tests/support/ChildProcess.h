#pragma once
// A child process for tests that kill a game at a moment of their choosing:
// a fork running a function of the test (a crash or `kill -9` in the middle
// of its saves), or the game binary started with its output on a pipe (a
// quit signal once it has printed a given line). The child writes to the
// pipe; the test reads it, signals the child and reaps it. A child still
// running when the object goes is killed and reaped, so a failed assertion
// leaves no process behind.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace wl::test {

class ChildProcess {
public:
    // Forks; the child runs `body` with the pipe's writing end and exits
    // with status 0 when it returns. `body` runs after a fork: it may use
    // what the test set up, and ends with _exit to report a failure.
    static ChildProcess Fork(const std::function<void(int out)>& body);
    // Starts `program` with `args`; its standard output and error go to the pipe.
    static ChildProcess Start(const std::string& program, const std::vector<std::string>& args);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Whether the fork or the pipe worked.
    bool started() const { return pid_ > 0 && out_ >= 0; }
    pid_t pid() const { return pid_; }

    // Reads what is there, up to `size` bytes, waiting for some; 0 once the
    // child has closed the pipe (or died), -1 on an error.
    long Read(void* buffer, std::size_t size);
    // Whether something can be read within `timeoutMs` milliseconds.
    bool Readable(int timeoutMs);
    // Reads into printed() until `text` is in it or the pipe closes; whether it came.
    bool ReadUntil(const std::string& text);
    // Everything ReadUntil and Finish have read.
    const std::string& printed() const { return printed_; }

    void Signal(int signal);
    // Reads the rest into printed() and reaps the child; its wait status.
    int Finish();
    // Reaps the child without reading on (its output is thrown away); its wait status.
    int Reap();

    // What the wait status says, for the tests' messages.
    static bool ExitedWith(int status, int code);
    static bool KilledBy(int status, int signal);

private:
    ChildProcess(pid_t pid, int out) : pid_(pid), out_(out) {}
    void CloseOut();

    pid_t pid_ = -1;
    int out_ = -1;
    std::string printed_;
};

}  // namespace wl::test
