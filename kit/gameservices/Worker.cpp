#include "kit/gameservices/Worker.h"

#include <exception>

#include "engine/base/Log.h"

namespace wl::gameservices {
namespace {
void RunGuarded(const std::function<void()>& job) {
    // A failing job must not take the thread (and every later job) with it.
    try {
        job();
    } catch (const std::exception& e) {
        Log::Error(std::string("game services: background job failed: ") + e.what());
    }
}
}  // namespace

Worker::Worker(bool inFrames) : inFrames_(inFrames) {
    if (!inFrames_) thread_ = std::thread([this] { Loop(); });
}

Worker::~Worker() {
    if (inFrames_) {
        // Whatever is left still runs: a report handed in is never dropped.
        Drain();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Worker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::Drain() {
    if (inFrames_) {
        while (true) {
            std::function<void()> job;
            {
                std::lock_guard lock(mutex_);
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            RunGuarded(job);
        }
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void Worker::RunOneInFrame() {
    if (!inFrames_) return;
    std::function<void()> job;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    RunGuarded(job);
}

void Worker::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // Jobs given before the stop still run.
        if (jobs_.empty()) {
            if (stop_) return;
            continue;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        RunGuarded(job);
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace wl::gameservices
