/*
 * Packs a run of whole RGBA pictures into a compact clip and unpacks it again. Add compares each
 * picture with previous_, Difference finds the box that changed, Cut copies it out and Keep stores
 * it through the palette. Finish comes last, as the first frame's change depends on the last
 * picture. For playback, FrameAt maps a time to a frame, and Picture lays the changes in order
 * over the first picture, with ChangeRgba undoing the palette.
 */
#include "kit/gif/GifClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace wl::gif {

float GifClip::length() const {
    float total = 0;
    for (const GifFrame& f : frames) total += Shown(f.delay);
    return total;
}

std::size_t GifClip::FrameAt(double seconds) const {
    if (frames.empty()) return 0;
    const double total = length();
    double t = std::isfinite(seconds) && seconds > 0 ? std::fmod(seconds, total) : 0.0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        t -= Shown(frames[i].delay);
        if (t < 0) return i;
    }
    // Rounding between the float sum and the double subtraction can leave t at or just above zero
    // after the last frame.
    return frames.size() - 1;
}

GifArea GifArea::Union(const GifArea& a, const GifArea& b) {
    // An empty area is left out, or its default corner at 0, 0 would stretch the box to the
    // origin.
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// The bounding box of the pixels where two whole pictures differ.
GifArea Difference(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* pa = a.data() + row * static_cast<std::size_t>(y);
        const std::uint8_t* pb = b.data() + row * static_cast<std::size_t>(y);
        if (std::memcmp(pa, pb, row) == 0) continue;
        if (bottom < 0) bottom = y;
        top = y;
        // Both scans stop at the edge found so far, since only pixels beyond it can widen the box.
        // A 4-wide picture that differs at x 2 in row 1 and x 1 in row 3 gives {1, 1, 2, 3}.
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

// `area` of a whole picture, copied out row by row.
std::vector<std::uint8_t> Cut(std::span<const std::uint8_t> picture, int width, const GifArea& area) {
    if (area.empty()) return {};
    const std::size_t row = static_cast<std::size_t>(width) * 4, part = static_cast<std::size_t>(area.width) * 4;
    std::vector<std::uint8_t> out(part * static_cast<std::size_t>(area.height));
    for (int y = 0; y < area.height; ++y)
        std::memcpy(out.data() + part * static_cast<std::size_t>(y),
                    picture.data() + row * static_cast<std::size_t>(area.y + y) + static_cast<std::size_t>(area.x) * 4,
                    part);
    return out;
}

}  // namespace

std::span<const std::uint8_t> GifClip::ChangeRgba(const GifFrame& frame, std::vector<std::uint8_t>& rgba) const {
    // The span views either the frame's pixels or `rgba`, so it holds only while that buffer is
    // left unchanged.
    if (palette.empty()) return frame.pixels;
    rgba.resize(frame.pixels.size() * 4);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) std::memcpy(&rgba[i * 4], palette[frame.pixels[i]].data(), 4);
    return rgba;
}

std::vector<std::uint8_t> GifClip::Picture(std::size_t frame) const {
    if (frame >= frames.size()) return {};
    std::vector<std::uint8_t> picture = first, scratch;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Frame 0's own change leads from the last frame back to the first, so it is skipped here.
    for (std::size_t i = 1; i <= frame; ++i) {
        const GifFrame& f = frames[i];
        const std::span<const std::uint8_t> rgba = ChangeRgba(f, scratch);
        const std::size_t part = static_cast<std::size_t>(f.changed.width) * 4;
        for (int y = 0; y < f.changed.height; ++y)
            std::memcpy(picture.data() + row * static_cast<std::size_t>(f.changed.y + y) +
                            static_cast<std::size_t>(f.changed.x) * 4,
                        rgba.data() + part * static_cast<std::size_t>(y), part);
    }
    return picture;
}

std::size_t GifClip::pixelBytes() const {
    std::size_t bytes = first.capacity() + palette.capacity() * 4;
    for (const GifFrame& f : frames) bytes += f.pixels.capacity();
    return bytes;
}

GifClipBuilder::GifClipBuilder(int width, int height) {
    clip_.width = width;
    clip_.height = height;
}

bool GifClipBuilder::Add(std::span<const std::uint8_t> picture, float delay) {
    const int width = clip_.width, height = clip_.height;
    if (width <= 0 || height <= 0 ||
        picture.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    GifFrame frame;
    frame.delay = delay;
    if (clip_.frames.empty()) {
        clip_.first.assign(picture.begin(), picture.end());
    } else {
        frame.changed = Difference(previous_, picture, width, height);
        Keep(frame, Cut(picture, width, frame.changed));
    }
    previous_.assign(picture.begin(), picture.end());
    clip_.frames.push_back(std::move(frame));
    return true;
}

void GifClipBuilder::Keep(GifFrame& frame, std::vector<std::uint8_t> rgba) {
    if (indexed_) {
        std::vector<std::uint8_t> indices(rgba.size() / 4);
        for (std::size_t i = 0; i < indices.size() && indexed_; ++i) {
            std::uint32_t colour = 0;
            std::memcpy(&colour, &rgba[i * 4], 4);
            // The next free index is the palette's size, so colours get 0 to 255. A 257th would
            // wrap to 0, but the size check below stops before that index is used.
            auto [at, added] = index_.try_emplace(colour, static_cast<std::uint8_t>(clip_.palette.size()));
            if (added) {
                if (clip_.palette.size() == 256) {
                    indexed_ = false;
                    break;
                }
                clip_.palette.push_back({rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]});
            }
            indices[i] = at->second;
        }
        if (indexed_) {
            frame.pixels = std::move(indices);
            return;
        }
        // More than 256 colours: every change kept so far goes back to RGBA.
        std::vector<std::uint8_t> scratch;
        // The frame being kept is not harmed by this loop: Add has not pushed it yet, and in
        // Finish its pixels are still empty.
        for (GifFrame& kept : clip_.frames) {
            const std::span<const std::uint8_t> whole = clip_.ChangeRgba(kept, scratch);
            kept.pixels.assign(whole.begin(), whole.end());
        }
        // Emptied only after the loop, as ChangeRgba needs the palette to expand the indices; from
        // here on an empty palette marks the pixels as RGBA.
        clip_.palette = {};
        index_ = {};
    }
    frame.pixels = std::move(rgba);
}

GifClip GifClipBuilder::Finish() {
    if (!clip_.frames.empty()) {
        GifFrame& first = clip_.frames.front();
        // previous_ still holds the last picture here. With a single frame it equals the first, so
        // the change is empty.
        first.changed = Difference(previous_, clip_.first, clip_.width, clip_.height);
        Keep(first, Cut(clip_.first, clip_.width, first.changed));
    }
    clip_.frames.shrink_to_fit();
    clip_.palette.shrink_to_fit();
    previous_ = {};
    index_ = {};
    return std::move(clip_);
}

}  // namespace wl::gif
