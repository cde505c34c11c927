#pragma once
// One GIF decoded on a worker thread of its own, so the frame loop never
// waits for it. The main thread polls Take() each frame; the result is
// handed over once. Dropping the job asks the worker to stop at its next
// frame and waits for it.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "kit/gif/GifDecoder.h"

namespace wl::gif {

class GifDecodeJob {
public:
    // What the worker runs: a decode that asks `stop` between frames.
    using Work = std::function<GifResult(const std::function<bool()>& stop)>;

    explicit GifDecodeJob(std::filesystem::path file);
    explicit GifDecodeJob(Work work);
    ~GifDecodeJob();
    GifDecodeJob(const GifDecodeJob&) = delete;
    GifDecodeJob& operator=(const GifDecodeJob&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    // The result once the worker has finished, the first time it is asked for.
    std::optional<GifResult> Take();

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    bool taken_ = false;
    GifResult result_;
    std::thread worker_;
};

}  // namespace wl::gif
