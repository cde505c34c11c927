/*
 * Interpolates, wraps and smooths single floats. Repeat is the base of the wrapping code: PingPong
 * folds its result, DeltaAngle turns it into a signed turn, and MoveTowardsAngle and LerpAngle
 * apply that turn to the starting angle. Nothing is stored between calls; SmoothDamp keeps its
 * motion in the caller's velocity, so each smoothed value needs its own.
 */
#include "engine/math/Mathf.h"

namespace wl {

float Mathf::InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. Reversed ends work: a = 10, b = 0, v = 2.5 gives -7.5 / -10
    // = 0.75.
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // floor, unlike fmod, wraps negatives upwards: t = -30 with length 360 gives -30 + 360 = 330.
    const float r = t - std::floor(t / length) * length;
    // Float rounding can land exactly on length for tiny negative t.
    return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = Repeat(t, length * 2.0f);
    // Folds the second half of a double-length cycle back: t = 4, length = 3 gives 3 - |4 - 3| =
    // 2.
    return length - std::fabs(r - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // More than half a turn is shorter the other way: 10 to 350 wraps to 340, then becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Steps along the unwrapped angle, so the result may leave 0..360: 350 towards 10 by 15 gives
    // 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return from + (to - from) * (t * t * (3.0f - 2.0f * t));
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap, accurate stand-in for exp(-x) over the range a frame produces.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // target is overwritten below by the speed limit, so the real goal is kept for the overshoot
    // test.
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    // Shortening the distance the spring sees is what limits its speed.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // A long frame must not carry the value past the goal.
    if ((goal - current > 0.0f) == (result > goal)) {
        result = goal;
        // Left-over speed would push the value past the goal on the next call.
        velocity = 0.0f;
    }
    return result;
}

bool Mathf::Approximately(float a, float b) {
    // The fixed floor takes over near zero, where a purely relative tolerance would shrink to
    // nothing.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), EPSILON * 8.0f);
}

// nearbyint follows the default rounding mode, round-half-to-even; the game never changes it.
float Mathf::Round(float v) { return std::nearbyint(v); }
int Mathf::RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int Mathf::FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int Mathf::CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

}  // namespace wl
