#include "kit/gif/GifClip.h"

#include <cmath>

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
    return frames.size() - 1;
}

}  // namespace wl::gif
