// The GIF decoder: any bytes either give a reason or a clip whose every frame
// holds exactly its picture's pixels, within the decoder's limits.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gif::GifResult r = gif::GifDecoder::Decode(std::span<const std::uint8_t>(data, size));
    if (!r.clip) {
        FUZZ_CHECK(!r.error.empty());
        return 0;
    }
    const gif::GifClip& clip = *r.clip;
    FUZZ_CHECK(clip.width > 0 && clip.height > 0);
    FUZZ_CHECK(clip.width <= gif::GifDecoder::MAX_SIDE && clip.height <= gif::GifDecoder::MAX_SIDE);
    FUZZ_CHECK(!clip.frames.empty() && clip.frames.size() <= gif::GifDecoder::MAX_FRAMES);
    const std::size_t bytes = static_cast<std::size_t>(clip.width) * static_cast<std::size_t>(clip.height) * 4;
    FUZZ_CHECK(clip.frames.size() * bytes / 4 <= gif::GifDecoder::MAX_CLIP_PIXELS);
    for (const gif::GifFrame& f : clip.frames) {
        FUZZ_CHECK(f.rgba.size() == bytes);
        FUZZ_CHECK(std::isfinite(f.delay) && f.delay >= 0);
    }
    const float length = clip.length();
    FUZZ_CHECK(std::isfinite(length) && length > 0);
    FUZZ_CHECK(clip.FrameAt(length * 2.5) < clip.frames.size());
    return 0;
}
