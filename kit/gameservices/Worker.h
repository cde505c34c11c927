#pragma once
// The kit's one background thread: jobs run in the order given, one at a
// time, off the main thread. In frame mode (tests) there is no thread: the
// main thread runs one job per frame from RunOneInFrame.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace wl::gameservices {

class Worker {
public:
    explicit Worker(bool inFrames);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Returns the job's number: jobs are numbered 1, 2, ... in the order given.
    std::uint64_t Post(std::function<void()> job);
    // Returns once every job posted before the call has run.
    void Drain();
    // Returns once the jobs numbered up to `job` have run.
    void WaitFor(std::uint64_t job);
    // The number of the job the calling thread is running; 0 outside jobs.
    static std::uint64_t CurrentJob();
    // Frame mode: runs the oldest waiting job, if any.
    void RunOneInFrame();
    bool inFrames() const { return inFrames_; }

private:
    void Loop();

    const bool inFrames_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::pair<std::uint64_t, std::function<void()>>> jobs_;
    std::uint64_t posted_ = 0;
    std::uint64_t finished_ = 0;
    bool running_ = false;  // a job is being run by the thread
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace wl::gameservices
