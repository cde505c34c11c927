/*
 * Each frame Step moves the hazard and then checks the bounds, so a kind of hazard with its own
 * motion overrides Step and calls CheckEdges last. The speed is a copy of the run's game speed,
 * taken at start and refreshed by an event the hazard listens to while enabled. Damage enters
 * through hurt, which calls Die once no health is left and recolours the glow.
 */
#include "game/hazards/Enemy.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/replay/RunReplay.h"
#include "engine/render/MeshRenderer.h"
#include "game/run/GameManager.h"
#include "game/run/PhaseManager.h"

namespace wl {

void Enemy::OnStart() {
    startZ = transform().position().z;
    theseMats.clear();
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true)) {
        r->material();  // each hazard glows on its own
        theseMats.emplace_back(r);
    }
    maxHealth = health;
    speed = GameManager::gameSpeed;
    // The stream is drawn from only when canMove is set, so changing that flag on a hazard shifts
    // the later draws of the run.
    if (canMove && RunRandom::stream.Value() < PhaseManager::info.moveChance) moves = true;
}

void Enemy::OnEnable() { GameManager::OnUpdateGameSpeed.Add(this, &Enemy::UpdateSpeed); }
void Enemy::OnDisable() { GameManager::OnUpdateGameSpeed.Remove(this, &Enemy::UpdateSpeed); }
void Enemy::UpdateSpeed() { speed = GameManager::gameSpeed; }

void Enemy::OnUpdate() { Step(); }

void Enemy::Step() {
    MoveDown();
    CheckEdges();
}

void Enemy::MoveDown() { transform().Translate({0, -speed * Time::deltaTime, 0}, true); }

void Enemy::CheckEdges() {
    const ScreenEdges& e = GameManager::screenEdges;
    Vector3 p = transform().position();
    // Bounds of -7 and 7 give limits of -6 and 6.
    const float right = e.maxX - e.maxX / 7;
    const float left = e.minX - e.minX / 7;
    if (p.x > right) {
        p = {right, p.y, startZ};
        transform().SetPosition(p);
    }
    if (p.x < left) {
        p = {left, p.y, startZ};
        transform().SetPosition(p);
    }
    if (p.y < e.minY - REMOVE_BELOW) Destroy(sceneObject());
}

void Enemy::hurt(float damage, const Vector3& hitPoint, bool giveScore) {
    health -= damage;
    if (hurtEffect) Instantiate(*hurtEffect, hitPoint, Quaternion::identity());
    if (health <= 0) Die(giveScore);
    // Health 4 of 10 gives 0.4, used for red and alpha, while green and blue keep the base
    // colour's values.
    const float k = maxHealth > 0 ? health / maxHealth : 0;
    for (auto& r : theseMats) {
        if (!r) continue;
        Material& m = r->material();
        const Color c = m.color();
        m.SetColor("_EmissionColor", Color(k, c.g, c.b, k));
    }
}

void Enemy::Die(bool /*giveScore*/) {
    if (deathEffect) Instantiate(*deathEffect, transform().position(), Quaternion::identity());
    Destroy(sceneObject());
}

void EnemyCliff::Step() {
    MoveDown();
    // The sideways speed swings between minus and plus half the falling speed. It follows the game
    // clock, so swaying cliffs move in step.
    const float a = moves ? 0.5f * std::sin(Time::time) : 0.0f;
    transform().Translate({a * speed * Time::deltaTime, 0, 0}, true);
    CheckEdges();
}

}  // namespace wl
