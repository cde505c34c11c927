#pragma once
// An animated clip decoded from a GIF, kept compact: the first frame as the
// whole picture it shows (transparency applied) and each frame as only the
// rectangle where it differs from the frame shown before it, with how long it
// stays up. While the clip's changes use at most 256 colours (a GIF's frames
// mostly share one table), those rectangles hold one byte per pixel, an index
// into the clip's palette, else four. A player draws the first picture and
// then lays each frame's rectangle over what is on screen; any frame's whole
// picture is rebuilt the same way (Picture).
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace wl::gif {

// A rectangle of a frame, y counted in its rows (bottom to top, as in the pixels).
struct GifArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const GifArea&) const = default;
    // The smallest area holding both.
    static GifArea Union(const GifArea& a, const GifArea& b);
};

struct GifFrame {
    // Where this frame differs from the one shown before it when the clip
    // loops (the last before the first); empty when it shows the same.
    GifArea changed;
    // The pixels of `changed` alone, rows bottom to top as textures take them:
    // indices into the clip's palette when it has one, else RGBA; alpha is 0
    // where no frame has drawn.
    std::vector<std::uint8_t> pixels;
    // Seconds, as the file gives them (0 when it names none).
    float delay = 0;
};

struct GifClip {
    int width = 0;
    int height = 0;
    // The first frame's whole picture, width x height RGBA, rows bottom to top.
    std::vector<std::uint8_t> first;
    std::vector<GifFrame> frames;
    // The RGBA colours the frames' indices name; empty when they hold RGBA.
    std::vector<std::array<std::uint8_t, 4>> palette;

    // How long a frame stays up when played: a delay under 0.02 s is read
    // as 0.1 s, as browsers and players do, so a clip never spins.
    static constexpr float SHORTEST_DELAY = 0.02f;
    static constexpr float DEFAULT_DELAY = 0.1f;
    static float Shown(float delay) { return delay < SHORTEST_DELAY ? DEFAULT_DELAY : delay; }
    // One pass over every frame, in seconds.
    float length() const;
    // The frame on screen `seconds` into the clip, played looping.
    std::size_t FrameAt(double seconds) const;
    // The whole picture of `frame`, rebuilt from the first; empty past the last.
    std::vector<std::uint8_t> Picture(std::size_t frame) const;
    // `frame`'s change as RGBA pixels, into `rgba` (resized to fit); its own
    // pixels, uncopied, when they are RGBA already.
    std::span<const std::uint8_t> ChangeRgba(const GifFrame& frame, std::vector<std::uint8_t>& rgba) const;
    // The bytes its pixel buffers hold (their capacity, the first picture's and the palette's included).
    std::size_t pixelBytes() const;
};

// Builds a clip from its frames' whole pictures, one after another, keeping
// of each only where it differs from the one before: one whole picture is
// held besides the first, however long the clip.
class GifClipBuilder {
public:
    GifClipBuilder(int width, int height);
    std::size_t frames() const { return clip_.frames.size(); }
    // False (nothing added) unless `picture` holds width x height x 4 bytes.
    bool Add(std::span<const std::uint8_t> picture, float delay);
    // The clip, its first frame's change taken from the last; empty without
    // frames. The builder is spent after.
    GifClip Finish();

private:
    // Keeps `rgba`, the pixels of the frame's change, as indices while the palette has room.
    void Keep(GifFrame& frame, std::vector<std::uint8_t> rgba);

    GifClip clip_;
    std::vector<std::uint8_t> previous_;
    bool indexed_ = true;
    std::unordered_map<std::uint32_t, std::uint8_t> index_;
};

}  // namespace wl::gif
