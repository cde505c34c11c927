#pragma once
// Colour over a 0..1 parameter (wake foam fading with age, sky tint over a run).
// Colour and alpha are keyed separately, up to MAX_KEYS each; storage is fixed,
// so setting keys and evaluating never allocate.
#include <array>
#include <span>

#include "engine/math/Color.h"

namespace wl {

struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode {
    Blend,  // linear between neighbouring keys
    Fixed,  // each key's value holds from its time until the next key
};

class Gradient {
public:
    static constexpr int MAX_KEYS = 8;

    // White and opaque everywhere.
    Gradient();

    // Keys are sorted by time; past MAX_KEYS the extra ones are dropped (with a
    // warning). An empty list means white, or opaque, throughout.
    void SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys);
    std::span<const GradientColorKey> colorKeys() const { return {colors.data(), static_cast<std::size_t>(colorCount)}; }
    std::span<const GradientAlphaKey> alphaKeys() const { return {alphas.data(), static_cast<std::size_t>(alphaCount)}; }

    // Holds the first and last keys outside their times.
    Color Evaluate(float time) const;

    GradientMode mode = GradientMode::Blend;

private:
    std::array<GradientColorKey, MAX_KEYS> colors{};
    std::array<GradientAlphaKey, MAX_KEYS> alphas{};
    int colorCount = 0;
    int alphaCount = 0;
};

}  // namespace wl
