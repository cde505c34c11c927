// The tuning file: any text is a tuning or a list of problems, never a crash,
// and every value of a tuning that loads is finite and in its range wherever
// the game reads it (curves between and beyond their keys included).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/scenes/Tuning.h"
#include "tests/fuzz/support/FuzzSupport.h"

using namespace wl;

namespace {

void CheckNumber(float value, float min, float max) {
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(value >= min && value <= max);
}

// Before the first key, on every key, between keys and past the last one;
// float rounding may take a curve that touches its bound a hair beyond it.
void CheckCurve(const AnimationCurve& curve, float min, float max) {
    const float slack = 1e-4f * (1 + std::max(std::fabs(min), std::fabs(max)));
    min -= slack;
    max += slack;
    const auto& keys = curve.keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        FUZZ_CHECK(std::isfinite(keys[i].time));
        CheckNumber(curve.Evaluate(keys[i].time), min, max);
        if (i + 1 == keys.size()) break;
        // Weighted, so that keys far apart give no infinite span here.
        for (int step = 1; step < 32; ++step) {
            const float f = step / 32.0f;
            CheckNumber(curve.Evaluate(keys[i].time * (1 - f) + keys[i + 1].time * f), min, max);
        }
    }
    if (keys.empty()) return;
    CheckNumber(curve.Evaluate(keys.front().time - 1), min, max);
    CheckNumber(curve.Evaluate(keys.back().time + 1), min, max);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Tuning t;
    const std::vector<std::string> problems =
        TuningFile::Parse(std::string(fuzz::Text(data, size)), "tuning.json", t);
    if (!problems.empty()) return 0;

    CheckNumber(t.run.maxGameSpeed, 0.1f, 200);
    CheckNumber(t.run.gameSpeedIncreasePerSecond, 0, 100);
    CheckNumber(t.run.maxSpawnRate, 0.01f, 60);
    CheckNumber(t.run.spawnRateIncreasePerSecond, 0, 60);
    // The run's cap stays above the base speed at every distance.
    CheckCurve(t.phases.enemySpeed, 0, t.run.maxGameSpeed);
    CheckCurve(t.phases.spawnRate, 0, 60);
    CheckCurve(t.phases.moveChance, 0, 1);
    CheckCurve(t.phases.enemiesPerPhase, 0, 10000);
    CheckCurve(t.phases.difficulty, 0, 10);
    CheckNumber(t.spawner.startRate, 0.01f, 60);
    CheckNumber(t.spawner.aboveScreenOffset, 0, 200);
    CheckNumber(t.player.speed, 0.01f, 100);
    CheckNumber(t.player.touchSensitivity, 0.01f, 100);
    CheckNumber(t.player.interactTimeThreshold, 0, 5);
    CheckNumber(t.wake.rateOverDistance, 0, 1000);
    CheckNumber(t.wake.rateOverTime, 0, 1000);
    CheckNumber(t.wake.startSpeed, 0, 100);
    CheckNumber(t.wake.startLifetime, 0, 30);
    FUZZ_CHECK(t.wake.lineTailPoints >= 0 && t.wake.lineTailPoints <= 64);
    CheckNumber(t.pickups.pathSpeed, 0, 100);
    CheckNumber(t.pickups.gemChance, 0, 1);
    CheckNumber(t.pickups.textOffsetY, -50, 50);
    CheckNumber(t.scenery.sunSpeedMult, 0, 100);
    CheckCurve(t.scenery.sunRotationSpeed, 0, 100);
    CheckCurve(t.scenery.sunBrightness, 0, 10);
    for (float at = 0; at <= 1; at += 0.125f) {
        for (const Gradient* g : {&t.scenery.sunColor, &t.scenery.meterSpeedColor}) {
            const Color c = g->Evaluate(at);
            FUZZ_CHECK(std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a));
        }
    }
    return 0;
}
