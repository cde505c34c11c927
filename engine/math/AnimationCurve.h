#pragma once
// Key-framed float curve for tuning values over time (speed ramps, spawn rates,
// bobbing). Segments are cubic Hermite; evaluation never allocates, so it is
// safe to call every frame.
#include <initializer_list>
#include <vector>

#include "engine/math/WrapMode.h"

namespace wl {

// Tangents are slopes (value per unit time). An infinite tangent on either side
// of a segment makes it a step that holds the left key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // Straight line through the two points (tangents = slope).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // Flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Empty curve gives 0; a single key gives its value everywhere.
    float Evaluate(float time) const;

    // Inserts in time order and returns the key's index, or -1 when a key
    // already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key `index` and re-sorts; returns its new index, or -1 (curve
    // unchanged) for a bad index or a time another key already holds.
    int MoveKey(int index, const Keyframe& key);
    // Ignores a bad index.
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keyframes; }
    // Number of keys.
    int length() const { return static_cast<int>(keyframes.size()); }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    std::vector<Keyframe> keyframes;
};

}  // namespace wl
