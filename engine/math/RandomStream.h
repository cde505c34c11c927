#pragma once
// Seedable random numbers that repeat exactly for a seed on every platform and
// standard library: the generator (xoshiro128**, seeded through splitmix64) and
// every mapping onto ranges and shapes use only integer and basic float maths.
// Give a system its own stream when its draws must not shift other systems'.
#include <array>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace wl {

class RandomStream {
public:
    // The whole generator state; store it to replay a run from that point.
    struct State {
        std::array<std::uint32_t, 4> words{};
        bool operator==(const State&) const = default;
    };

    static constexpr std::uint32_t DEFAULT_SEED = 0x57A4E11Eu;

    constexpr explicit RandomStream(std::uint32_t seed = DEFAULT_SEED) { InitState(seed); }

    constexpr void InitState(std::uint32_t seed) {
        std::uint64_t x = seed;
        const std::uint64_t a = SplitMix64(x);
        const std::uint64_t b = SplitMix64(x);
        state.words = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                       static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    }
    State GetState() const { return state; }
    // An all-zero state would only ever produce zeros; it is replaced by seed 0.
    void SetState(const State& s);

    std::uint32_t NextUInt();
    // [0, 1], both ends included.
    float Value();
    // [min, max], both ends included; the order of the bounds does not matter.
    float Range(float min, float max);
    // [min, max): the upper bound is never returned; max <= min gives min.
    int Range(int min, int max);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    // Uniformly distributed over all orientations.
    Quaternion Rotation();

private:
    static constexpr std::uint64_t SplitMix64(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    State state;
};

}  // namespace wl
