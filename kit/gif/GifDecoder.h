#pragma once
// Decodes an animated GIF (GIF87a or GIF89a) with giflib into a clip: each
// frame drawn over the picture its predecessor left, after that
// predecessor's disposal (leave, clear its area to transparent, or restore
// what was under it), with its transparent colour left undrawn and its delay,
// and kept as only the part that differs from the frame before (GifClip).
//
// The bytes come from outside, so nothing is trusted: a file that is not a
// GIF, stops short, names a colour table it lacks, or would decode to more
// pixels than the limits' clip pixels (the picture's area times its frames,
// or the areas of the frames' own rectangles added up), or holds more than
// their frames is refused with a reason.
// Frames reaching past the picture are clipped to it; a pixel naming a
// colour past its table is left undrawn. Nothing is read out of bounds and
// no allocation is larger than the limits allow.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kit/gif/GifClip.h"

namespace wl::gif {

struct GifResult {
    std::shared_ptr<GifClip> clip;  // null on failure
    std::string error;
    // A copy of the first frame's pixels, made by GifDecodeJob's worker, for
    // a player to take as its texture's buffer without copying on the frame loop.
    std::vector<std::uint8_t> firstFrame;
};

// What a decode may hold. The defaults fit any clip the game ships several
// times over; the fuzzer decodes with smaller ones so that hostile sizes stay
// inside its memory budget while every check is still on the path.
struct GifLimits {
    int maxSide = 4096;
    std::uint64_t maxClipPixels = std::uint64_t(1) << 25;
    std::size_t maxFrames = 4096;
};

class GifDecoder {
public:
    // Picture sides above this are refused.
    static constexpr int MAX_SIDE = GifLimits{}.maxSide;
    // 32 Mi pixels of whole frames to compose, four times the intro clip.
    static constexpr std::uint64_t MAX_CLIP_PIXELS = GifLimits{}.maxClipPixels;
    // Far more frames than any clip needs, so a file of many tiny frames stays small too.
    static constexpr std::size_t MAX_FRAMES = GifLimits{}.maxFrames;
    static constexpr std::uintmax_t MAX_FILE_BYTES = 16 * 1024 * 1024;

    // `stop`, when given, is asked between frames; a true answer ends the decode as a failure.
    static GifResult Decode(std::span<const std::uint8_t> bytes, const std::function<bool()>& stop = {},
                            const GifLimits& limits = {});
    static GifResult DecodeFile(const std::filesystem::path& file, const std::function<bool()>& stop = {});
};

}  // namespace wl::gif
