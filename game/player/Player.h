#pragma once
// The player's boat: turns the finger into sideways steering and game speed,
// scales the wake with the speed, and dies on contact with a hazard after its
// first seconds of invulnerability.
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"
#include "engine/physics/LayerMask.h"

namespace wl {

class Animator;
class ParticleSystem;

class Player : public Component {
public:
    static constexpr float InvulnerableTime = 3.0f;
    static constexpr float OVERSHOOT = 1.1f;
    static constexpr const char* SPAWN_DEATH_TAG = "PlayerSpawnDeath";
    static constexpr const char* ENEMY_TAG = "Enemy";

    static inline Player* Instance = nullptr;

    // Tuning, set on the rig.
    float speed = 1;
    float touchSensitivity = 1;
    float interactTimeThreshold = 0.1f;
    Ref<Transform> followTarget;
    Ref<ParticleSystem> ripples;
    LayerMask killLayers;
    const Template* deathEffect = nullptr;

    // Run time.
    Ref<Animator> animator;
    Vector3 lookTar{0.0f};
    Vector3 moveTar{0.0f};
    float interactTime = 0;
    float speedRippleRateDist = 0, speedRippleRateTime = 0, ripplesStartSpeed = 0, ripplesLifetime = 0;
    float minSpeedRippleRateDist = 0, minSpeedRippleRateTime = 0, minRipplesStartSpeed = 0, minRipplesLifetime = 0;
    bool dead = false;
    bool _invulnerable = false;

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnTrigger(Collider& other) override;

    void HandleInput();
    void UpdatePositionAndRotation(bool interacting, float xPos);
    Vector3 ScreenToWorld(const Vector2& pos) const;
    // Whether an interface element lies under a screen position.
    static bool IsOverUIElement(const Vector3& position);
    void IncreaseSpeed();
    void DecreaseSpeed();
    void MinRipples();
    void SetSpeed(float v) { speed = v; }

    static std::string FindEnemyName(SceneObject& obj);
    void Die(const std::string& enemyName);
    void EndInvulnerable() { _invulnerable = false; }
    void OnFinishDeathAnim();
    void SetDebug(bool v);

    const InvocableTable* Invocables() const override;

    WL_STATICS_RESET(Player);

private:
    bool WakeActive() const;
    void SetWake(float rateDist, float rateTime, float startSpeed, float lifetime);
};

}  // namespace wl
