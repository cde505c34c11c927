#pragma once
// A hazard coming down the water at the run's game speed: kept inside six
// sevenths of the side bounds, removed well below the field, damaged by
// projectiles and the spawn shock, its glow fading with its health.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"

namespace wl {

class Material;
class MeshRenderer;

class Enemy : public Component {
public:
    static constexpr float REMOVE_BELOW = 25;

    float health = 10;
    bool moves = false;
    float speed = 0;
    const Template* hurtEffect = nullptr;
    const Template* deathEffect = nullptr;
    std::vector<Ref<MeshRenderer>> theseMats;  // their own material instances
    bool canMove = false;
    float startZ = 0;
    float maxHealth = 0;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    virtual void MoveDown();
    void CheckEdges();
    void UpdateSpeed();
    void hurt(float damage, const Vector3& hitPoint, bool giveScore);
    void Die(bool giveScore);

protected:
    virtual void Step();
};

// A rock: moves straight down.
class EnemyRock : public Enemy {};

// A cliff: may sway from side to side as it comes down.
class EnemyCliff : public Enemy {
protected:
    void Step() override;
};

}  // namespace wl
