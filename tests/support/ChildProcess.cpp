/*
 * Forks a child joined to the parent by one pipe, reads what it writes, and turns its end into a
 * wait status. Start is Fork with a body that execs a program. ReadUntil and Finish gather output
 * in printed_, while Read hands bytes straight to the caller and leaves printed_ alone. Reap sets
 * pid_ and out_ to -1, after which the other calls do nothing.
 */
#include "tests/support/ChildProcess.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace wl::test {

ChildProcess ChildProcess::Fork(const std::function<void(int out)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return ChildProcess(-1, -1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        body(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's writing end is closed by now; left open, it would keep Read from ever seeing
    // the end of the pipe.
    if (pid < 0) {
        ::close(fds[0]);
        return ChildProcess(-1, -1);
    }
    return ChildProcess(pid, fds[0]);
}

ChildProcess ChildProcess::Start(const std::string& program, const std::vector<std::string>& args) {
    // The argument list is made before the fork: the child only calls exec.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the list by this null.
    argv.push_back(nullptr);
    // If execv fails, the child exits with 127, which ExitedWith(status, 127) detects.
    return Fork([&](int out) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::close(out);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    });
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), out_(other.out_), printed_(std::move(other.printed_)) {
    // Keeps the moved-from object's destructor from killing the child.
    other.pid_ = -1;
    other.out_ = -1;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        Reap();
    }
    CloseOut();
}

long ChildProcess::Read(void* buffer, std::size_t size) {
    if (out_ < 0) return 0;
    return static_cast<long>(::read(out_, buffer, size));
}

bool ChildProcess::Readable(int timeoutMs) {
    if (out_ < 0) return false;
    pollfd one{out_, POLLIN, 0};
    // A closed pipe also counts as readable; Read then returns 0.
    return ::poll(&one, 1, timeoutMs) == 1;
}

bool ChildProcess::ReadUntil(const std::string& text) {
    char buffer[4096];
    long n = 0;
    // Searching all of printed_ finds text split across two reads.
    while (printed_.find(text) == std::string::npos && (n = Read(buffer, sizeof buffer)) > 0)
        printed_.append(buffer, static_cast<std::size_t>(n));
    return printed_.find(text) != std::string::npos;
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

int ChildProcess::Finish() {
    char buffer[4096];
    // Draining first lets a child blocked on a full pipe finish before waitpid.
    long n = 0;
    while ((n = Read(buffer, sizeof buffer)) > 0) printed_.append(buffer, static_cast<std::size_t>(n));
    return Reap();
}

int ChildProcess::Reap() {
    int status = -1;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) != pid_) status = -1;
    pid_ = -1;
    CloseOut();
    return status;
}

void ChildProcess::CloseOut() {
    if (out_ >= 0) ::close(out_);
    out_ = -1;
}

bool ChildProcess::ExitedWith(int status, int code) {
    // -1 is Reap's failure value, so it is ruled out before decoding.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code;
}

bool ChildProcess::KilledBy(int status, int signal) {
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

}  // namespace wl::test
