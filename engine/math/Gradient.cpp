/*
 * Evaluates a colour gradient whose colour and alpha keys are separate tracks with their own
 * times. SetKeys stores both sorted by time, and Evaluate runs Locate once per track and merges
 * the results.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/math/Mathf.h"

namespace wl {

namespace {
template <typename Key, std::size_t N>
int CopySorted(std::span<const Key> source, std::array<Key, N>& target, const char* what) {
    // The cut happens before sorting, so the keys kept are the first ones passed in, not the
    // earliest in time.
    if (source.size() > N) {
        Log::Warning(std::string("Gradient: only the first ") + std::to_string(N) + " " + what + " keys are kept");
    }
    const int count = static_cast<int>(std::min(source.size(), N));
    std::copy_n(source.begin(), count, target.begin());
    // Stable, so keys sharing a time keep the order given; Locate then steps past them to the
    // last, which makes a hard colour edge.
    std::stable_sort(target.begin(), target.begin() + count,
                     [](const Key& x, const Key& y) { return x.time < y.time; });
    return count;
}

// Index of the key on the left of `time` and the blend towards the next one.
template <typename Key>
void Locate(const Key* keys, int count, float time, GradientMode mode, int& left, float& blend) {
    // Needs at least one key. Blend rises above 0 only when a key follows `left`, so callers test
    // it before reading left + 1.
    left = 0;
    blend = 0.0f;
    // Written as a negation so that NaN also lands on the first key.
    if (!(time > keys[0].time)) return;
    if (time >= keys[count - 1].time) {
        left = count - 1;
        return;
    }
    while (left + 1 < count && keys[left + 1].time <= time) ++left;
    if (mode == GradientMode::Blend) {
        // The two times differ here, as `time` lies at or after the left key and before the next.
        // Keys at 0.2 and 0.6 with time 0.3 give 0.25.
        blend = Mathf::InverseLerp(keys[left].time, keys[left + 1].time, time);
    }
}
}  // namespace

Gradient::Gradient() {
    const GradientColorKey c[] = {{Color::white(), 0.0f}, {Color::white(), 1.0f}};
    const GradientAlphaKey a[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    SetKeys(c, a);
}

void Gradient::SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys) {
    colorCount = CopySorted(colorKeys, colors, "colour");
    alphaCount = CopySorted(alphaKeys, alphas, "alpha");
}

Color Gradient::Evaluate(float time) const {
    Color result = Color::white();
    int left = 0;
    float blend = 0.0f;
    if (colorCount > 0) {
        Locate(colors.data(), colorCount, time, mode, left, blend);
        const Color& from = colors[left].color;
        result = blend > 0.0f ? Color::Lerp(from, colors[left + 1].color, blend) : from;
    }
    // Alpha stored in the colour keys is discarded; without alpha keys the result is opaque.
    result.a = 1.0f;
    if (alphaCount > 0) {
        Locate(alphas.data(), alphaCount, time, mode, left, blend);
        const float from = alphas[left].alpha;
        result.a = blend > 0.0f ? Mathf::Lerp(from, alphas[left + 1].alpha, blend) : from;
    }
    return result;
}

}  // namespace wl
