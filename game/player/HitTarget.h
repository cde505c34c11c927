#pragma once
// The object a collision reports as hit: the other side's body if it has
// one, else the collider's own object.
#include "engine/physics/Collision.h"

namespace wl {

class Enemy;

class HitTarget {
public:
    static Enemy* EnemyOf(const Collision& collision);
};

}  // namespace wl
