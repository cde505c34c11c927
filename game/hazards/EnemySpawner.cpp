/*
 * Spawns hazards on a timer while a run is playing. OnCreate fills the tiers from the override
 * list or from resource folders, OnUpdate compares the clock with the last spawn, and spawnOne
 * draws a column, a tier and a template. The draws come from the run's random stream, so adding or
 * reordering one changes the spawns after it.
 */
#include "game/hazards/EnemySpawner.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/replay/RunReplay.h"
#include "game/run/GameManager.h"
#include "game/run/PhaseManager.h"

namespace wl {

void EnemySpawner::ResetStatics() { Instance = nullptr; }

void EnemySpawner::OnCreate() {
    if (Instance && Instance != this)
        Destroy(sceneObject());
    else
        Instance = this;
    if (overrideEnemies) {
        enemyTemplates = enemyTemplatesOverride;
        // The level count follows the override list, so the clamp in TierFor matches its size.
        nDifficultyLevels = static_cast<int>(enemyTemplates.size());
        return;
    }
    const std::string names[] = {DIFFICULTY_0, DIFFICULTY_1, DIFFICULTY_2, DIFFICULTY_3};
    // There is one entry for each level, even past the four names; such extra tiers stay empty.
    enemyTemplates.assign(static_cast<std::size_t>(nDifficultyLevels), TierArray{});
    for (int i = 0; i < nDifficultyLevels && i < 4; ++i)
        enemyTemplates[static_cast<std::size_t>(i)].templates = Resources::LoadAll(TEMPLATE_FOLDER + "/" + names[i]);
}

void EnemySpawner::OnDestroy() {
    // A duplicate being destroyed must leave the slot of the spawner in use alone.
    if (Instance == this) Instance = nullptr;
}

void EnemySpawner::OnStart() {
    // Seconds between spawns: a rate of 2 gives 0.5.
    invRate = 1 / rate;
    lastTime = Time::time;
}

void EnemySpawner::OnEnable() { GameManager::OnUpdateGameSpeed.Add(this, &EnemySpawner::UpdateRate); }
void EnemySpawner::OnDisable() { GameManager::OnUpdateGameSpeed.Remove(this, &EnemySpawner::UpdateRate); }

void EnemySpawner::UpdateRate() {
    rate = GameManager::spawnRate;
    invRate = 1 / rate;
}

void EnemySpawner::OnUpdate() {
    if (GameManager::Instance && GameManager::Instance->playing && Time::time > lastTime + invRate) spawnOne();
}

int EnemySpawner::TierFor(float r) const {
    if (nDifficultyLevels <= 0) return -1;
    // With four tiers, 2.6 rounds to tier 3, and 3.7 rounds to 4 and is clamped back to 3.
    return Mathf::Clamp(Mathf::RoundToInt(r), 0, nDifficultyLevels - 1);
}

void EnemySpawner::spawnOne() {
    // Set before the early returns, so a lost spawn waits a full interval instead of retrying
    // every frame.
    lastTime = Time::time;
    const ScreenEdges& e = GameManager::screenEdges;
    const float x = RunRandom::stream.Range(e.minX + 3, e.maxX - 3);
    const Vector3 position(x, e.maxY + aboveScreenOffset, transform().position().z);
    const Template* chosen = nullptr;
    // Bounded, so a scene whose tiers are all empty loses the spawn instead of hanging.
    for (int attempt = 0; attempt < 64 && !chosen; ++attempt) {
        // A difficulty of 3 draws from 0 to 2. After rounding, tier 1 covers half of that range
        // and tiers 0 and 2 a quarter each.
        const float r = RunRandom::stream.Range(0.0f, PhaseManager::info.enemyDifficulty - 1);
        const int index = TierFor(r);
        // No tiers at all (an empty override list) loses the spawn like an empty tier does.
        if (index < 0 || index >= static_cast<int>(enemyTemplates.size())) {
            Log::Error("EnemySpawner: there is no hazard tier " + std::to_string(index) + " to spawn from");
            return;
        }
        const TierArray& tier = enemyTemplates[static_cast<std::size_t>(index)];
        if (tier.Count() == 0) {
            Log::Error("EnemySpawner: tier " + std::to_string(index) + " has no hazards");
            return;
        }
        // A null entry leaves chosen unset, and the loop then draws both the tier and the template
        // again.
        chosen = tier.templates[static_cast<std::size_t>(RunRandom::stream.Range(0, tier.Count()))];
    }
    if (!chosen) return;
    SceneObject& copy = Instantiate(*chosen, position, Quaternion::identity(), &transform());
    copy.SetActive(true);
}

}  // namespace wl
