/*
 * Passes contacts on the chosen layers to the hazard's hurt, and stays in place to strike others.
 */
#include "game/player/PlayerSpawnEffect.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/hazards/Enemy.h"
#include "game/player/HitTarget.h"

namespace wl {

void PlayerSpawnEffect::OnCollision(const Collision& collision) {
    if (!collision.collider || !hitLayers.Contains(collision.collider->sceneObject().layer)) return;
    Enemy* enemy = HitTarget::EnemyOf(collision);
    if (!enemy) return;
    // The largest float outweighs any smaller health value. Without a contact point, the hazard's
    // own position serves as the place of the hit.
    enemy->hurt(std::numeric_limits<float>::max(), collision.contacts.empty() ? enemy->transform().position()
                                                                             : collision.contacts[0].point,
                false);
}

}  // namespace wl
