/*
 * Starts other programs through posix_spawnp and looks them up on PATH. Run and Start share Spawn,
 * which sets up the child's descriptors and signals. Run gives the child two pipes, drains them
 * until both close or the deadline passes, and then collects the exit status; Start sends the
 * output to /dev/null and leaves the collecting to a detached thread.
 */
#include "kit/desktop/CommandRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace wl::desktop {
namespace {

// The pointers lead into the strings of `argv`, which must outlive the result and stay unchanged.
// The list ends in a null pointer, as exec expects.
[[maybe_unused]] std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    out.reserve(argv.size() + 1);
    for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// Spawns argv with stdin from /dev/null and stdout/stderr on the given
// descriptors (-1: /dev/null). Returns the pid, or -1 with the reason.
pid_t Spawn(const std::vector<std::string>& argv, int outFd, int errFd, std::string* problem) {
    if (argv.empty() || argv.front().empty()) {
        if (problem) *problem = "no program to run";
        return -1;
    }
#ifdef __EMSCRIPTEN__
    // A page starts no programs.
    (void)outFd;
    (void)errFd;
    if (problem) *problem = "could not start " + argv.front() + ": the browser runs no programs";
    return -1;
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Run's pipe ends are close-on-exec, but the copies dup2 makes are not, so after exec the
    // child holds the pipes only as descriptors 1 and 2.
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The child starts with default signal handling, whatever the game set.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // Without these flags the signal set and the mask above would be ignored.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> args = ArgvOf(argv);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawnp returns the error number, so the text comes from `rc` and not from errno.
        if (problem) *problem = "could not start " + argv.front() + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
#endif
}

}  // namespace

CommandResult SystemCommandRunner::Run(const std::vector<std::string>& argv, double timeoutSeconds) {
    CommandResult result;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        result.problem = std::string("could not make a pipe: ") + std::strerror(errno);
        return result;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        result.problem = std::string("could not make a pipe: ") + std::strerror(errno);
        close(out[0]);
        close(out[1]);
        return result;
    }
    const pid_t pid = Spawn(argv, out[1], err[1], &result.problem);
    // The parent's copies of the write ends must go: while one is open, read never reports the end
    // of the output.
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return result;
    }
    result.started = true;
    std::string errors;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    bool timedOut = false;
    // Both pipes are watched together, since a child blocks once a pipe that nobody reads is full.
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        const int n = poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (n < 0 && errno != EINTR) break;
        for (pollfd& p : fds) {
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            const ssize_t got = read(p.fd, buf, sizeof buf);
            if (got <= 0) {
                if (got < 0 && errno == EINTR) continue;
                close(p.fd);
                // poll skips a negative descriptor, so a closed pipe is neither watched nor closed
                // a second time below.
                p.fd = -1;
                --open;
                continue;
            }
            std::string& into = p.fd == out[0] ? result.output : errors;
            // Output beyond the cap is still read but dropped; left in the pipe it could block the
            // child. With room for 1000 bytes and 4096 read, the first 1000 are kept.
            if (into.size() < MAX_OUTPUT) into.append(buf, std::min<std::size_t>(static_cast<std::size_t>(got), MAX_OUTPUT - into.size()));
        }
    }
    for (pollfd& p : fds)
        if (p.fd >= 0) close(p.fd);
    // The kill comes before the wait below, which would otherwise last as long as the child does.
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        result.problem = argv.front() + " did not finish within " + std::to_string(static_cast<int>(timeoutSeconds)) + " s";
        return result;
    }
    // A child ended by a signal leaves the status at -1.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (!errors.empty()) {
        while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r')) errors.pop_back();
        // Error output lands here even when the status is 0, so a non-empty problem alone does not
        // mean that the command failed.
        result.problem = errors;
    }
    return result;
}

bool SystemCommandRunner::Start(const std::vector<std::string>& argv, std::string* problem) {
    const pid_t pid = Spawn(argv, -1, -1, problem);
    if (pid < 0) return false;
    // Someone must collect its exit status, or it lingers as a zombie for as
    // long as the game runs.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool FindOnPath(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The `<=` lets an empty entry at the end be seen: "/bin:" gives "/bin" and then "", which
    // stands for the current directory.
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + program;
        struct stat st {};
        // A directory can pass the execute check too, hence the test for a regular file.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

std::string SelfExecutable() {
    char buf[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace wl::desktop
