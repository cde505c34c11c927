#include "engine/math/RandomStream.h"

#include <algorithm>

namespace wl {

namespace {
constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomStream::SetState(const State& s) {
    if (s == State{}) {
        InitState(0);
        return;
    }
    state = s;
}

std::uint32_t RandomStream::NextUInt() {
    auto& w = state.words;
    const std::uint32_t result = Rotl(w[1] * 5u, 7) * 9u;
    const std::uint32_t t = w[1] << 9;
    w[2] ^= w[0];
    w[3] ^= w[1];
    w[1] ^= w[2];
    w[0] ^= w[3];
    w[2] ^= t;
    w[3] = Rotl(w[3], 11);
    return result;
}

float RandomStream::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 lets both 0 and 1
    // come out exactly. Double division is correctly rounded everywhere.
    constexpr double MAX_DRAW = 16777215.0;
    return static_cast<float>(static_cast<double>(NextUInt() >> 8) / MAX_DRAW);
}

float RandomStream::Range(float min, float max) {
    const float u = Value();
    // Weighted form so u == 0 and u == 1 hit the bounds exactly; the clamp
    // absorbs the last-bit rounding in between.
    const float v = min * (1.0f - u) + max * u;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Rejecting the short tail keeps every value equally likely.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t x = NextUInt();
    while (x < threshold) x = NextUInt();
    return static_cast<int>(static_cast<std::int64_t>(min) + x % span);
}

Vector2 RandomStream::InsideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 RandomStream::InsideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 RandomStream::OnUnitSphere() {
    for (;;) {
        const Vector3 p = InsideUnitSphere();
        const float len2 = glm::dot(p, p);
        if (len2 > 1e-8f) return p / std::sqrt(len2);
    }
}

Quaternion RandomStream::Rotation() {
    // A uniform point in the 4-ball, pushed onto its surface, is a uniform rotation.
    for (;;) {
        const glm::vec4 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const float len2 = glm::dot(p, p);
        if (len2 <= 1.0f && len2 > 1e-8f) {
            const glm::vec4 q = p / std::sqrt(len2);
            return Quaternion(q.w, q.x, q.y, q.z);
        }
    }
}

}  // namespace wl
