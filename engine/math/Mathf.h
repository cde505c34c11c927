#pragma once
// Scalar maths for gameplay: interpolation, angles in degrees, smoothing and
// the rounding rules the game relies on (halves round to the even neighbour).
#include <algorithm>
#include <cmath>
#include <limits>

namespace wl {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float DEG2RAD = PI / 180.0f;
    static constexpr float RAD2DEG = 180.0f / PI;
    // Gap between 1 and the next float; a sensible "nearly zero" for unit-sized values.
    static constexpr float EPSILON = std::numeric_limits<float>::epsilon();
    static constexpr float INF = std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where v sits between a and b, clamped to [0, 1]; equal ends give 0.
    static float InverseLerp(float a, float b, float v);
    // Steps current towards target by at most maxDelta (a negative delta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    // Shortest signed difference from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float LerpAngle(float a, float b, float t);
    // Wraps t into [0, length); length <= 0 gives 0.
    static float Repeat(float t, float length);
    // Bounces t between 0 and length.
    static float PingPong(float t, float length);
    // Eases from `from` to `to` with zero slope at both ends; t clamped.
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target, reaching it in roughly smoothTime
    // seconds without overshoot. `velocity` carries the spring between frames.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed = INF, float deltaTime = 1.0f / 60.0f);
    // Equal up to float noise, relative to the larger magnitude.
    static bool Approximately(float a, float b);

    // +1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2.
    static float Round(float v);
    static int RoundToInt(float v);
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    static int FloorToInt(float v);
    static int CeilToInt(float v);
    static constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
    static constexpr int Abs(int v) { return v < 0 ? -v : v; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float v, float p) { return std::pow(v, p); }
};

}  // namespace wl
