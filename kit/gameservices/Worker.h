#pragma once
// The kit's one background thread: jobs run in the order given, one at a
// time, off the main thread. In frame mode (tests) there is no thread: the
// main thread runs one job per frame from RunOneInFrame.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace wl::gameservices {

class Worker {
public:
    explicit Worker(bool inFrames);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(std::function<void()> job);
    // Returns once every job posted before the call has run.
    void Drain();
    // Frame mode: runs the oldest waiting job, if any.
    void RunOneInFrame();
    bool inFrames() const { return inFrames_; }

private:
    void Loop();

    const bool inFrames_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;  // a job is being run by the thread
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace wl::gameservices
