/*
 * Steers the player's boat and ends the run when a hazard hits it. While a run plays, HandleInput
 * takes at most one RunInput per frame and turns it into a change of game speed, a wake to match
 * and a sideways move. The move works through two shared targets: lookTar, which the bow points
 * at, and moveTar, which the hull slides towards. OnTrigger leads to Die, which _invulnerable
 * holds off at first and dead keeps from running twice.
 */
#include "game/player/Player.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Application.h"
#include "game/replay/RunReplay.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"

namespace wl {

void Player::ResetStatics() { Instance = nullptr; }

// The names are looked up as text, so "EndInvulnerable" must stay spelled as in the Invoke call of
// OnCreate.
const InvocableTable* Player::Invocables() const {
    static const InvocableTable table = InvocableTable::Of<Player>({
        {"EndInvulnerable", &Player::EndInvulnerable},
        {"OnFinishDeathAnim", &Player::OnFinishDeathAnim},
    });
    return &table;
}

void Player::OnCreate() {
    // A second boat removes itself before it touches any state, so the first one stays the
    // Instance.
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    animator = GetComponent<Animator>();
    // The wake's authored values are its upper reference; the minimums below are fractions of
    // them. Without ripples they all stay 0.
    if (ripples) {
        speedRippleRateDist = ripples->emission.rateOverDistance;
        speedRippleRateTime = ripples->emission.rateOverTime;
        ripplesStartSpeed = ripples->main.startSpeed;
        ripplesLifetime = ripples->main.startLifetime;
    }
    minSpeedRippleRateDist = speedRippleRateDist * 0.25f;
    minSpeedRippleRateTime = speedRippleRateTime / 3;
    minRipplesStartSpeed = ripplesStartSpeed / 3;
    minRipplesLifetime = ripplesLifetime * 0.5f;
    _invulnerable = true;
    Invoke("EndInvulnerable", InvulnerableTime);
}

void Player::OnDestroy() {
    // A duplicate removed in OnCreate, or a dead boat already replaced, must not clear the pointer
    // to the living one.
    if (Instance == this) Instance = nullptr;
}

void Player::OnStart() {
    // Both targets start on followTarget, so the boat does not first slide towards x = 0.
    if (followTarget) lookTar = moveTar = followTarget->position();
}

void Player::OnUpdate() {
    if (GameManager::Instance && GameManager::Instance->playing) HandleInput();
}

void Player::HandleInput() {
    if (dead || !GameManager::Instance || !GameManager::Instance->playing) return;
    // A paused game does not steer.
    if (!(Time::deltaTime > 0)) return;
    // The frame's input as the run's record holds it: read live, or played back.
    const RunInput in = RunReplay::FrameInput(*this);
    if (animator) animator->SetFloat("VelX", in.Steer());
    // Keys and pad first; without them the pointer decides.
    if (in.steer != 0) {
        // The new x is passed on by value, so it survives the reload of lookTar from followTarget
        // inside the call.
        lookTar.x += in.Steer() * Time::deltaTime * speed * touchSensitivity;
        DecreaseSpeed();
        UpdatePositionAndRotation(true, lookTar.x);
        return;
    }
    // Braking slows the game but leaves the boat's position, heading and interactTime as they are.
    if (in.brake) {
        DecreaseSpeed();
        return;
    }
    switch (in.pointer) {
        case PointerState::Up:
            IncreaseSpeed();
            UpdatePositionAndRotation(false, 0);
            break;
        case PointerState::Down:
            DecreaseSpeed();
            GameManager::lastTouchTime = Time::time;
            UpdatePositionAndRotation(true, RunReplay::FieldToWorldX(in.x));
            break;
        case PointerState::OnInterface:
            // A finger that went down on the interface stays the interface's until it lifts.
            break;
    }
}

// Moves the boat one frame. A touch has to last longer than interactTimeThreshold before xPos
// counts, so a short tap slows the game without steering; with interacting false, xPos is ignored.
void Player::UpdatePositionAndRotation(bool interacting, float xPos) {
    const float dt = Time::deltaTime;
    if (followTarget) lookTar = followTarget->position();
    // Runs before xPos is applied, so the hull follows the look target as the last frame left it.
    // The overshoot is measured from x = 0: a target at 10 draws the hull towards 11.
    moveTar.x = Mathf::Lerp(moveTar.x, lookTar.x * OVERSHOOT, dt * touchSensitivity);
    if (interacting) {
        interactTime += dt;
        if (interactTime > interactTimeThreshold) lookTar.x = xPos;
    } else {
        interactTime = 0;
    }
    if (followTarget) followTarget->SetPosition(lookTar);

    Transform& boat = transform();
    Vector3 position = boat.position();
    // With y and z equal to the boat's own, the slide below changes x alone.
    moveTar.y = position.y;
    moveTar.z = position.z;

    // The boat turns on the water only: its bow (the model's +y) swings towards
    // the target while its deck (the model's -z) keeps facing the camera, so it
    // is always seen from above.
    const Vector3 toTarget(lookTar.x - position.x, lookTar.y - position.y, 0);
    // A target exactly at the boat has no direction, and normalizing a zero vector would give NaN.
    if (glm::length(toTarget) > 0) {
        const Quaternion targetRotation = Quaternion::LookRotation({0, 0, 1}, glm::normalize(toTarget));
        // Steering grows firmer the longer the touch lasts: 0.3 up to 0.6 seconds, then rising to
        // 1 at 2 seconds.
        const float k = Mathf::Clamp(interactTime * 0.5f, 0.3f, 1.0f);
        boat.SetRotation(
            Quaternion::RotateTowards(boat.rotation(), targetRotation, k * dt * speed * touchSensitivity * 10));
    }
    const float k = Mathf::Clamp(interactTime * 0.5f, 0.3f, 1.0f);
    // The share of the gap closed this frame. With speed and touchSensitivity at 1 and a step of
    // 1/60, a fresh touch closes 0.3 / 60 * 100 = 0.5 of it; the clamp keeps a long step from
    // passing moveTar.
    const float f = Mathf::Clamp01(k * dt * speed * touchSensitivity * 100);
    position = position + (moveTar - position) * f;

    const ScreenEdges& e = GameManager::screenEdges;
    if (position.x > e.maxX) position.x = e.maxX;
    if (position.x < e.minX) position.x = e.minX;
    boat.SetPosition(position);
}

// Projects at the boat's depth along the camera's forward axis, then keeps x alone. Without a main
// camera the answer is the boat's own position.
Vector3 Player::ScreenToWorld(const Vector2& pos) const {
    const Vector3 boat = transform().position();
    Camera* cam = Camera::main();
    if (!cam) return boat;
    const Transform& c = cam->transform();
    const float depth = glm::dot(boat - c.position(), c.forward());
    const Vector3 w = cam->ScreenToWorldPoint({pos.x, pos.y, depth});
    return {w.x, boat.y, boat.z};
}

bool Player::IsOverUIElement(const Vector3& position) {
    return EventSystem::IsPointerOverInterface({position.x, position.y});
}

bool Player::WakeActive() const { return ripples && ripples->sceneObject().activeInHierarchy(); }

// Uses ripples unchecked, so callers test it first, through WakeActive or directly.
void Player::SetWake(float rateDist, float rateTime, float startSpeed, float lifetime) {
    ripples->emission.rateOverDistance = rateDist;
    ripples->emission.rateOverTime = rateTime;
    ripples->main.startSpeed = startSpeed;
    ripples->main.startLifetime = lifetime;
}

void Player::IncreaseSpeed() {
    // The speed is updated first, so the wake is sized by this frame's value. At a normalized
    // speed of 1 the rate over distance reaches 0.25 + 0.5 = 0.75 of the authored one, and the
    // lifetime all of it.
    GameManager::UpdateGameSpeed(false);
    if (!WakeActive()) return;
    const float n = GameManager::GetNormalizedSpeed();
    SetWake(minSpeedRippleRateDist + n * speedRippleRateDist * 0.5f, minSpeedRippleRateTime + n * speedRippleRateTime * 0.5f,
            minRipplesStartSpeed + n * ripplesStartSpeed * 0.5f, minRipplesLifetime + n * ripplesLifetime * 0.5f);
}

void Player::DecreaseSpeed() {
    GameManager::UpdateGameSpeed(true);
    if (WakeActive()) MinRipples();
}

void Player::MinRipples() {
    if (ripples) SetWake(minSpeedRippleRateDist, minSpeedRippleRateTime, minRipplesStartSpeed, minRipplesLifetime);
}

void Player::OnTrigger(Collider& other) {
    if (dead || !GameManager::Instance || !GameManager::Instance->playing) return;
    // This bypasses Die, so the invulnerable seconds do not protect the boat here.
    if (other.CompareTag(SPAWN_DEATH_TAG)) Destroy(sceneObject());
    if (killLayers.Contains(other.sceneObject().layer)) Die(FindEnemyName(other.sceneObject()));
}

// Climbs from the hit object to the nearest one tagged as an enemy and cuts its name at the first
// bracket: "Shark(Clone)" gives "Shark". Without such an ancestor the name is empty.
std::string Player::FindEnemyName(SceneObject& obj) {
    for (Transform* t = &obj.transform(); t; t = t->parent()) {
        if (!t->sceneObject().CompareTag(ENEMY_TAG)) continue;
        const std::string& name = t->sceneObject().name;
        const auto cut = name.find('(');
        return cut == std::string::npos ? name : name.substr(0, cut);
    }
    return {};
}

void Player::Die(const std::string& enemyName) {
    if (_invulnerable || dead) return;
    // Set before anything else happens, so a second hazard touched in the same frame cannot report
    // another loss.
    dead = true;
    if (animator) animator->SetTrigger("Die");
    // Cleared before Lose, so code that runs from there finds no living player.
    if (Instance == this) Instance = nullptr;
    AnalyticsManager::LogProgression(ProgressionStatus::Fail, "Main", Mathf::RoundToInt(GameManager::meters), enemyName);
    if (GameManager::Instance) GameManager::Instance->Lose();
    if (deathEffect) Instantiate(*deathEffect, transform().position(), Quaternion::identity());
}

void Player::OnFinishDeathAnim() {
    // The boat sits under its rig, so destroying the parent removes both.
    if (Transform* rig = transform().parent())
        Destroy(rig->sceneObject());
    else
        Destroy(sceneObject());
}

void Player::SetDebug(bool v) {
    if (v) killLayers = LayerMask();
}

}  // namespace wl
