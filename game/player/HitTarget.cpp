/*
 * Finds the hazard behind a collision.
 */
#include "game/player/HitTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hazards/Enemy.h"

namespace wl {

Enemy* HitTarget::EnemyOf(const Collision& collision) {
    // A collider may sit on a child of the body's object, so the body comes first; with neither,
    // the result is null.
    SceneObject* hit = collision.rigidbody ? &collision.rigidbody->sceneObject()
                                           : (collision.collider ? &collision.collider->sceneObject() : nullptr);
    return hit ? hit->GetComponent<Enemy>() : nullptr;
}

}  // namespace wl
