/*
 * Samples the difficulty curves at the current distance, publishes the result in the shared info
 * and passes speed and spawn rate on to GameManager. Curve order matters to nobody, but info must
 * be filled before the last call reads it.
 */
#include "game/run/PhaseManager.h"

#include "engine/core/Engine.h"
#include "game/hazards/EnemySpawner.h"
#include "game/run/GameManager.h"

namespace wl {

void PhaseManager::ResetStatics() { info = PhaseInfo{}; }

void PhaseManager::OnStart() {
    spawners.clear();
    for (EnemySpawner* s : FindObjectsOfType<EnemySpawner>()) spawners.emplace_back(s);
}

void PhaseManager::NextPhase() {
    const float d = GameManager::meters;
    const float speed = enemySpeedCuve.Evaluate(d);
    const float rate = spawnRateCurve.Evaluate(d);
    const float move = enemyMoveChanceCurve.Evaluate(d);
    const float perPhase = enemiesPerPhaseCurve.Evaluate(d);
    const float difficulty = enemiesDifficultyCurve.Evaluate(d);
    // A curve value of 7.9 gives 7 hazards.
    info.enemiesThisPhase = static_cast<int>(perPhase);  // truncates towards zero
    info.moveChance = move;
    info.enemySpeed = speed;
    info.spawnRate = rate;
    info.enemyDifficulty = difficulty;
    nEnemiesLeftThisPhase = info.enemiesThisPhase;
    GameManager::UpdateBaseGameSpeed(info.enemySpeed, info.spawnRate);
}

void PhaseManager::Restart() {
    currentPhase = 0;
    NextPhase();
}

void PhaseManager::EnemyDefeated() {
    // Counts down first, so with one hazard left this defeat already evaluates the curves again.
    if (--nEnemiesLeftThisPhase <= 0) NextPhase();
}

}  // namespace wl
