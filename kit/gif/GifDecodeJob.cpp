/*
 * Runs one decode, on a worker thread where there are threads, and hands its result over once
 * through done_.
 */
#include "kit/gif/GifDecodeJob.h"

#include <utility>

namespace wl::gif {

GifDecodeJob::GifDecodeJob(std::filesystem::path file)
    : GifDecodeJob(Work([path = std::move(file)](const std::function<bool()>& stop) {
          return GifDecoder::DecodeFile(path, stop);
      })) {}

GifDecodeJob::GifDecodeJob(Work decode) {
    auto work = [this, decode = std::move(decode)] {
        result_ = decode([this] { return stop_.load(std::memory_order_relaxed); });
        if (result_.clip) result_.firstFrame = result_.clip->first;
        // Stored last: the release pairs with the acquire in done(), so Take sees result_ fully
        // written.
        done_.store(true, std::memory_order_release);
    };
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the clip is decoded here, at once.
    work();
#else
    worker_ = std::thread(std::move(work));
#endif
}

GifDecodeJob::~GifDecodeJob() {
    stop_.store(true, std::memory_order_relaxed);
    // The worker writes to this object's members, so it must end before they are destroyed.
    if (worker_.joinable()) worker_.join();
}

std::optional<GifResult> GifDecodeJob::Take() {
    if (taken_ || !done()) return std::nullopt;
    taken_ = true;
    return std::move(result_);
}

}  // namespace wl::gif
