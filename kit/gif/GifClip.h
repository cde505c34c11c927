#pragma once
// An animated clip decoded from a GIF: every frame as the whole picture it
// shows (earlier frames, disposal and transparency already applied), with how
// long it stays up.
#include <cstdint>
#include <optional>
#include <vector>

namespace wl::gif {

// A rectangle of a frame, y counted in its rows (bottom to top, as in rgba).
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
    // width x height RGBA, rows bottom to top as textures take them (the
    // picture's top row last); alpha is 0 where no frame has drawn.
    std::vector<std::uint8_t> rgba;
    // Seconds, as the file gives them (0 when it names none).
    float delay = 0;
    // Where this frame differs from the one shown before it when the clip
    // loops (the last before the first), so a player copies only that;
    // none when not known, which means the whole picture.
    std::optional<GifArea> changed;
};

struct GifClip {
    int width = 0;
    int height = 0;
    std::vector<GifFrame> frames;

    // How long a frame stays up when played: a delay under 0.02 s is read
    // as 0.1 s, as browsers and players do, so a clip never spins.
    static constexpr float SHORTEST_DELAY = 0.02f;
    static constexpr float DEFAULT_DELAY = 0.1f;
    static float Shown(float delay) { return delay < SHORTEST_DELAY ? DEFAULT_DELAY : delay; }
    // One pass over every frame, in seconds.
    float length() const;
    // The frame on screen `seconds` into the clip, played looping.
    std::size_t FrameAt(double seconds) const;
    // Sets every frame's `changed` by comparing it with the one before it.
    void FindChanges();
};

}  // namespace wl::gif
