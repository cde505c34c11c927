#pragma once
// The values a designer sets in the scene and templates, read from
// assets/tuning.json. Loading checks every entry and reports each problem as
// "file: key: problem"; the game does not start on a bad file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

namespace wl {

struct RunTuning {
    float maxGameSpeed = 22;
    float gameSpeedIncreasePerSecond = 2;
    float maxSpawnRate = 2.6f;
    float spawnRateIncreasePerSecond = 0.25f;
};

struct PhaseTuning {
    AnimationCurve enemySpeed;
    AnimationCurve spawnRate;
    AnimationCurve moveChance;
    AnimationCurve enemiesPerPhase;
    AnimationCurve difficulty;
};

struct SpawnerTuning {
    float startRate = 1;
    float aboveScreenOffset = 4;
};

struct PlayerTuning {
    float speed = 1;
    float touchSensitivity = 6;
    float interactTimeThreshold = 0.08f;
};

struct WakeTuning {
    float rateOverDistance = 6;
    float rateOverTime = 30;
    float startSpeed = 3;
    float startLifetime = 1.2f;
    Color startColor = Color::white();
    int lineTailPoints = 6;
};

struct PickupTuning {
    float pathSpeed = 2;
    float gemChance = 0.01f;
    float textOffsetY = 1.5f;
};

struct SceneryTuning {
    float sunSpeedMult = 0.5f;
    AnimationCurve sunRotationSpeed;
    AnimationCurve sunBrightness;
    Gradient sunColor;
    Gradient meterSpeedColor;
    Color water = Color::FromBytes(40, 120, 170);
    Color rock = Color::FromBytes(110, 100, 95);
    Color cliff = Color::FromBytes(150, 130, 110);
    Color coin = Color::FromBytes(250, 200, 40);
    Color gem = Color::FromBytes(80, 220, 240);
    Color boat = Color::FromBytes(170, 110, 60);
};

struct Tuning {
    RunTuning run;
    PhaseTuning phases;
    SpawnerTuning spawner;
    PlayerTuning player;
    WakeTuning wake;
    PickupTuning pickups;
    SceneryTuning scenery;
};

class TuningFile {
public:
    static inline Tuning current{};

    // assets/tuning.json under the game's data folder.
    static std::filesystem::path DefaultPath();
    // Reads and checks the file; on success it becomes `current`. Returns the
    // problems, one "file: key: problem" line each (empty on success).
    static std::vector<std::string> Load(const std::filesystem::path& path);
    // A text that is not JSON, nests too deep or fails in any other way is
    // one problem, never an exception.
    static std::vector<std::string> Parse(const std::string& text, const std::string& fileName, Tuning& out);

    // Far above any tuning a designer writes.
    static constexpr std::uintmax_t MAX_BYTES = 4 * 1024 * 1024;

    WL_STATICS_RESET(TuningFile);

private:
    static std::vector<std::string> ParseUnguarded(const std::string& text, const std::string& fileName, Tuning& out);
};

}  // namespace wl
