/*
 * Launches the body once, then waits for a contact on the chosen layers that belongs to a hazard.
 */
#include "game/player/Projectile.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/hazards/Enemy.h"
#include "game/player/HitTarget.h"

namespace wl {

void Projectile::OnStart() {
    rb = GetComponent<Rigidbody>();
    if (rb) rb->velocity = {0, maxVelocity, 0};
}

void Projectile::OnCollision(const Collision& collision) {
    if (!collision.collider || !hitLayers.Contains(collision.collider->sceneObject().layer)) return;
    Enemy* enemy = HitTarget::EnemyOf(collision);
    // Other contacts return early, so the projectile is used up only by a hazard it has hurt.
    if (!enemy) return;
    enemy->hurt(damage, collision.contacts.empty() ? enemy->transform().position() : collision.contacts[0].point, true);
    Destroy(sceneObject());
}

}  // namespace wl
