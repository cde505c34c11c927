// The GIF decoder: any bytes either give a reason or a clip whose every frame
// holds exactly the pixels of its change inside the picture, within the
// decoder's limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "kit/gif/GifDecoder.h"
#include "tests/fuzz/support/FuzzSupport.h"

using namespace wl;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

namespace {
// The fuzzer's whole budget is 512 MB under the sanitizer, whose quarantine
// keeps freed frames alive a while: at the game's limits two hostile inputs
// in a row (a 4096x4096 picture, two frames of it and the canvas under them)
// pass it. Smaller limits take the same checks at a fraction of the memory.
constexpr gif::GifLimits LIMITS{.maxSide = 1024, .maxClipPixels = std::uint64_t(1) << 22, .maxFrames = 512};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gif::GifResult r = gif::GifDecoder::Decode(std::span<const std::uint8_t>(data, size), {}, LIMITS);
    if (!r.clip) {
        FUZZ_CHECK(!r.error.empty());
        return 0;
    }
    const gif::GifClip& clip = *r.clip;
    FUZZ_CHECK(clip.width > 0 && clip.height > 0);
    FUZZ_CHECK(clip.width <= LIMITS.maxSide && clip.height <= LIMITS.maxSide);
    FUZZ_CHECK(!clip.frames.empty() && clip.frames.size() <= LIMITS.maxFrames);
    const std::size_t bytes = static_cast<std::size_t>(clip.width) * static_cast<std::size_t>(clip.height) * 4;
    FUZZ_CHECK(clip.frames.size() * bytes / 4 <= LIMITS.maxClipPixels);
    FUZZ_CHECK(clip.first.size() == bytes);
    for (const gif::GifFrame& f : clip.frames) {
        const gif::GifArea& a = f.changed;
        FUZZ_CHECK(a.empty() || (a.x >= 0 && a.y >= 0 && a.x + a.width <= clip.width && a.y + a.height <= clip.height));
        const std::size_t each = clip.palette.empty() ? 4 : 1;
        FUZZ_CHECK(f.pixels.size() == (a.empty() ? 0 : static_cast<std::size_t>(a.width) * a.height * each));
        if (!clip.palette.empty())
            for (std::uint8_t i : f.pixels) FUZZ_CHECK(i < clip.palette.size());
        FUZZ_CHECK(std::isfinite(f.delay) && f.delay >= 0);
    }
    const float length = clip.length();
    FUZZ_CHECK(std::isfinite(length) && length > 0);
    FUZZ_CHECK(clip.FrameAt(length * 2.5) < clip.frames.size());
    return 0;
}
