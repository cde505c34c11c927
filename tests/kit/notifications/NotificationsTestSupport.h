/*
 * Stands in for the timers and the process runner, keeping in plain public fields what the code
 * under test asked of them. A test sets failWith, replies or startProblem first, lets the code
 * run, then reads the recorded fields. No process is started here.
 */
#pragma once
// Fakes for the notification kit's seams: timers that remember what they
// were given, and a command runner that records commands and answers them
// from a script.
#include <deque>
#include <string>
#include <vector>

#include "kit/desktop/CommandRunner.h"
#include "kit/notifications/ReminderTimers.h"

namespace wl::notifications::test {

class FakeTimers : public ReminderTimers {
public:
    bool Install(const Pending& pending, std::string* problem) override {
        ++installs;
        // A failed install is counted but leaves the earlier reminder in place.
        if (failWith.size()) {
            if (problem) *problem = failWith;
            return false;
        }
        installed = pending;
        return true;
    }
    void Remove() override {
        ++removes;
        installed.reset();
    }
    bool Installed() const override { return installed.has_value(); }
    std::string Describe() const override { return "fake timers"; }

    std::optional<Pending> installed;
    int installs = 0;
    int removes = 0;
    std::string failWith;
};

class FakeRunner : public desktop::CommandRunner {
public:
    desktop::CommandResult Run(const std::vector<std::string>& argv, double) override {
        ran.push_back(argv);
        // An empty script means success, so a test scripts just the replies it cares about;
        // scripted ones are used up front to back.
        if (replies.empty()) {
            desktop::CommandResult ok;
            ok.started = true;
            ok.status = 0;
            return ok;
        }
        desktop::CommandResult r = replies.front();
        replies.pop_front();
        return r;
    }
    bool Start(const std::vector<std::string>& argv, std::string* problem) override {
        started.push_back(argv);
        // The attempt is recorded even when it is made to fail.
        if (!startProblem.empty() && problem) *problem = startProblem;
        return startProblem.empty();
    }

    std::vector<std::vector<std::string>> ran;
    std::vector<std::vector<std::string>> started;
    std::deque<desktop::CommandResult> replies;
    std::string startProblem;
};

// Marks the result as started, so a command that could not start must be built by hand.
inline desktop::CommandResult Reply(int status, std::string output = {}, std::string problem = {}) {
    desktop::CommandResult r;
    r.started = true;
    r.status = status;
    r.output = std::move(output);
    r.problem = std::move(problem);
    return r;
}

}  // namespace wl::notifications::test
