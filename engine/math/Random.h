#pragma once
// The game's shared random stream (spawn layouts, pickups, effects). Resets to
// a fixed seed with Statics, so tests and replays start from the same sequence;
// GetState/SetState capture and restore a run's position in it.
#include <cstdint>

#include "engine/base/Statics.h"
#include "engine/math/RandomStream.h"

namespace wl {

class Random {
public:
    WL_STATICS_RESET(Random);

    static void InitState(std::uint32_t seed);
    static RandomStream::State GetState();
    static void SetState(const RandomStream::State& state);

    static std::uint32_t NextUInt();
    // [0, 1], both ends included.
    static float Value();
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [min, max): the upper bound is never returned; max <= min gives min.
    static int Range(int min, int max);
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Quaternion Rotation();
};

}  // namespace wl
