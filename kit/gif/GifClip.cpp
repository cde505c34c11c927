/*
 * Holds the timing and change tracking of a decoded clip. FrameAt maps a time to a frame using the
 * same adjusted delays that length adds up, so the two agree. FindChanges compares each frame with
 * its predecessor in the loop and stores the bounding box, which Union can merge when frames are
 * skipped.
 */
#include "kit/gif/GifClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wl::gif {

float GifClip::length() const {
    float total = 0;
    for (const GifFrame& f : frames) total += Shown(f.delay);
    return total;
}

std::size_t GifClip::FrameAt(double seconds) const {
    if (frames.empty()) return 0;
    const double total = length();
    // With delays 0.05, 0 and 0.2 the frames last 0.05, 0.1 and 0.2 s, 0.35 in all. At 0.45 s the
    // remainder is 0.1, which runs out in frame 1. Negative or non-finite times give frame 0.
    double t = std::isfinite(seconds) && seconds > 0 ? std::fmod(seconds, total) : 0.0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        t -= Shown(frames[i].delay);
        if (t < 0) return i;
    }
    // Reached when rounding leaves a tiny remainder after the last frame.
    return frames.size() - 1;
}

GifArea GifArea::Union(const GifArea& a, const GifArea& b) {
    // An empty area is skipped, as its 0, 0 corner would otherwise stretch the box to the origin.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// The bounding box of the pixels where two whole pictures differ.
GifArea Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Rows count upwards, so the first differing row is the bottom and the last is the top. If row
    // 1 differs at x 2 and row 2 at x 1 and 2, the result is x 1, y 1, width 2, height 2.
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* pa = a.data() + row * static_cast<std::size_t>(y);
        const std::uint8_t* pb = b.data() + row * static_cast<std::size_t>(y);
        if (std::memcmp(pa, pb, row) == 0) continue;
        if (bottom < 0) bottom = y;
        top = y;
        int x = 0;
        while (x < left && std::memcmp(pa + x * 4, pb + x * 4, 4) == 0) ++x;
        left = std::min(left, x);
        x = width - 1;
        while (x > right && std::memcmp(pa + x * 4, pb + x * 4, 4) == 0) --x;
        right = std::max(right, x);
    }
    if (bottom < 0) return {};
    return {left, bottom, right - left + 1, top - bottom + 1};
}

}  // namespace

void GifClip::FindChanges() {
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Adding the size first keeps the unsigned index from wrapping below zero: frame 0 of 3 is
        // compared with frame 2.
        const GifFrame& before = frames[(i + frames.size() - 1) % frames.size()];
        GifFrame& frame = frames[i];
        // The size check keeps Difference from reading past a short buffer. An empty area means
        // identical frames, nullopt an unknown change.
        frame.changed = frame.rgba.size() == bytes && before.rgba.size() == bytes
                            ? std::optional<GifArea>(Difference(before.rgba, frame.rgba, width, height))
                            : std::nullopt;
    }
}

}  // namespace wl::gif
