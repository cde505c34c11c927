#pragma once
// Difficulty over distance: five curves evaluated at the run's meters every
// frame, published in PhaseManager::info and handed to the speed model.
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "game/run/PhaseInfo.h"

namespace wl {

class EnemySpawner;

class PhaseManager : public Component {
public:
    static inline PhaseInfo info{};

    int currentPhase = 0;
    int nEnemiesLeftThisPhase = 0;
    AnimationCurve spawnRateCurve;
    AnimationCurve enemySpeedCuve;
    AnimationCurve enemyMoveChanceCurve;
    AnimationCurve enemiesPerPhaseCurve;
    AnimationCurve enemiesDifficultyCurve;
    std::vector<Ref<EnemySpawner>> spawners;

    void OnStart() override;
    void OnUpdate() override { NextPhase(); }

    void Restart();
    void NextPhase();
    void EnemyDefeated();

    WL_STATICS_RESET(PhaseManager);
};

}  // namespace wl
