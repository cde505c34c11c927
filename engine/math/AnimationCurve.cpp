/*
 * Evaluates a curve through keys kept in strictly increasing time order. The constructor, the
 * factories and MoveKey all insert through AddKey, which upholds that order. Evaluate relies on it
 * for its binary search and for segments of non-zero length.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace wl {

namespace {
// Two helpers because lower_bound passes the element first and upper_bound passes the searched
// value first.
bool EarlierThan(const Keyframe& k, float time) { return k.time < time; }
bool LaterThan(float time, const Keyframe& k) { return time < k.time; }

// Brings a time outside the curve back into [start, start + span]. With start 2 and span 4, time 7
// becomes 3 under Loop and 5 under PingPong.
float Wrap(float time, float start, float span, WrapMode mode) {
    switch (mode) {
        case WrapMode::Loop: return start + Mathf::Repeat(time - start, span);
        case WrapMode::PingPong: return start + Mathf::PingPong(time - start, span);
        case WrapMode::Clamp: break;
    }
    return Mathf::Clamp(time, start, start + span);
}
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    // Keys may come in any order; of two at the same time the first is kept.
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope, so a single key holds the end value.
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v1)};
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{Keyframe(t0, value), Keyframe(t1, value)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Without this, AddKey would refuse the second key and the curve would hold v0 instead of v1.
    if (t0 == t1) return AnimationCurve{Keyframe(t0, v1)};
    return AnimationCurve{Keyframe(t0, v0), Keyframe(t1, v1)};
}

float AnimationCurve::Evaluate(float time) const {
    if (keyframes.empty()) return 0.0f;
    if (keyframes.size() == 1) return keyframes.front().value;

    const float start = keyframes.front().time;
    const float end = keyframes.back().time;
    // A time exactly on the last key is not wrapped, so a looping curve still reaches its final
    // value there.
    if (time < start) time = Wrap(time, start, end - start, preWrapMode);
    else if (time > end) time = Wrap(time, start, end - start, postWrapMode);
    if (!(time > start)) return keyframes.front().value;  // also catches NaN
    if (time >= end) return keyframes.back().value;

    // First key after `time`, so a time on a key starts that key's segment;
    // start < time < end keeps it off both ends.
    const auto right = std::upper_bound(keyframes.begin(), keyframes.end(), time, LaterThan);
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    // Only the two tangents facing this segment count. An infinite one must not reach the sum
    // below, which would turn infinite or NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

    const float duration = k1.time - k0.time;
    const float s = (time - k0.time) / duration;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights: halfway (s = 0.5) they are 0.5, 0.125, 0.5 and -0.125, so flat keys of 0
    // and 10 give 5.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, while s runs from 0 to 1, hence the scaling by
    // duration.
    return h00 * k0.value + h10 * k0.outTangent * duration + h01 * k1.value + h11 * k1.inTangent * duration;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // NaN compares false with everything and would break the sorted order.
    if (std::isnan(key.time)) return -1;
    const auto at = std::lower_bound(keyframes.begin(), keyframes.end(), key.time, EarlierThan);
    if (at != keyframes.end() && at->time == key.time) return -1;
    const auto inserted = keyframes.insert(at, key);
    return static_cast<int>(inserted - keyframes.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length() || std::isnan(key.time)) return -1;
    for (int i = 0; i < length(); ++i) {
        // Checked before the erase, so a refused move loses nothing and the AddKey below cannot
        // fail. The key's own time is allowed, to change just its value or tangents.
        if (i != index && keyframes[i].time == key.time) return -1;
    }
    keyframes.erase(keyframes.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keyframes.erase(keyframes.begin() + index);
}

}  // namespace wl
