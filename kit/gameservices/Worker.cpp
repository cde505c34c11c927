/*
 * Runs posted jobs in order, either on its own thread or, in frame mode, on whichever thread calls
 * RunOneInFrame, WaitFor or Drain. Post numbers a job and queues it under the mutex; the runner
 * takes it out, runs it unlocked through RunGuarded and then raises finished_. As jobs leave the
 * queue in number order, comparing finished_ with a job's number tells whether that job is done.
 */
#include "kit/gameservices/Worker.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"

namespace wl::gameservices {
namespace {
thread_local std::uint64_t currentJob = 0;

void RunGuarded(std::uint64_t number, const std::function<void()>& job) {
    // Jobs can nest in frame mode: if job 3 calls Drain, job 4 runs inside it, and CurrentJob must
    // say 3 again afterwards.
    const std::uint64_t outer = currentJob;
    currentJob = number;
    // A failing job must not take the thread (and every later job) with it.
    try {
        job();
    } catch (const std::exception& e) {
        Log::Error(std::string("game services: background job failed: ") + e.what());
    }
    // The jobs are the kit's disk work (the database, the cloud folder's files):
    // in the browser the page stores the data folder after each.
    AtomicFile::NoteSaved();
    currentJob = outer;
}
}  // namespace

std::uint64_t Worker::CurrentJob() { return currentJob; }

Worker::Worker(bool inFrames) : inFrames_(inFrames) {
    // Started in the body, when all members are constructed, because Loop uses the mutex and the
    // queue at once.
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
        // Set under the mutex, so the thread cannot miss it between testing its condition and
        // going to sleep. The join then lasts until the queue is empty.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t Worker::Post(std::function<void()> job) {
    std::uint64_t number = 0;
    {
        std::lock_guard lock(mutex_);
        number = ++posted_;
        jobs_.emplace_back(number, std::move(job));
    }
    wake_.notify_one();
    return number;
}

void Worker::WaitFor(std::uint64_t job) {
    if (inFrames_) {
        while (true) {
            std::pair<std::uint64_t, std::function<void()>> next;
            {
                std::lock_guard lock(mutex_);
                // Stops as soon as the wanted job is done and leaves later ones queued. An empty
                // queue also ends it, so a number not yet posted does not hang here.
                if (finished_ >= job || jobs_.empty()) return;
                next = std::move(jobs_.front());
                jobs_.pop_front();
            }
            RunGuarded(next.first, next.second);
            std::lock_guard lock(mutex_);
            ++finished_;
        }
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return finished_ >= job; });
}

void Worker::Drain() {
    if (inFrames_) {
        while (true) {
            std::pair<std::uint64_t, std::function<void()>> next;
            {
                std::lock_guard lock(mutex_);
                if (jobs_.empty()) return;
                next = std::move(jobs_.front());
                jobs_.pop_front();
            }
            RunGuarded(next.first, next.second);
            std::lock_guard lock(mutex_);
            ++finished_;
        }
    }
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since the thread removes a job before running it. Jobs posted
    // during the wait prolong it.
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void Worker::RunOneInFrame() {
    if (!inFrames_) return;
    std::pair<std::uint64_t, std::function<void()>> next;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return;
        next = std::move(jobs_.front());
        jobs_.pop_front();
    }
    RunGuarded(next.first, next.second);
    std::lock_guard lock(mutex_);
    ++finished_;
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
        std::pair<std::uint64_t, std::function<void()>> next = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // Unlocked while the job runs, so other threads can post and the job itself can call Post
        // without deadlock.
        lock.unlock();
        RunGuarded(next.first, next.second);
        lock.lock();
        running_ = false;
        ++finished_;
        // Wakes all waiters, as each may be waiting for a different job number.
        idle_.notify_all();
    }
}

}  // namespace wl::gameservices
