/*
 * Instantiates random enemy templates under the spawner until it has forty children, placing them
 * at random inside the screen edges.
 */
#include "bench/BusyRun.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/math/Random.h"
#include "game/hazards/EnemySpawner.h"
#include "game/run/GameManager.h"

namespace wl::bench {
namespace {
constexpr std::size_t HAZARDS = 40;
}  // namespace

void TopUp(EnemySpawner& spawner) {
    static const std::string TIERS[] = {"Enemies/Hard", "Enemies/Very Hard", "Enemies/Medium"};
    const ScreenEdges& e = GameManager::screenEdges;
    // Ends because each new object is parented to the spawner; without that the count would never
    // rise.
    while (spawner.transform().children().size() < HAZARDS) {
        const auto tier = Resources::LoadAll(TIERS[Random::Range(0, 3)]);
        const Template* t = tier[static_cast<std::size_t>(Random::Range(0, static_cast<int>(tier.size())))];
        // Keeps 3 units from either side and starts 12 above the lower edge.
        const Vector3 at(Random::Range(e.minX + 3, e.maxX - 3), Random::Range(e.minY + 12, e.maxY), 0);
        Instantiate(*t, at, Quaternion::identity(), &spawner.transform()).SetActive(true);
    }
}

}  // namespace wl::bench
