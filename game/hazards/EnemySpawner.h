#pragma once
// Creates the hazards of a run above the top of the field, at the run's spawn
// rate, each from a difficulty tier drawn within the phases' current range.
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace wl {

struct TierArray {
    std::vector<const Template*> templates;
    int Count() const { return static_cast<int>(templates.size()); }
};

class EnemySpawner : public Component {
public:
    static inline EnemySpawner* Instance = nullptr;
    static inline const std::string TEMPLATE_FOLDER = "Enemies";
    static inline const std::string DIFFICULTY_0 = "Easy";
    static inline const std::string DIFFICULTY_1 = "Medium";
    static inline const std::string DIFFICULTY_2 = "Hard";
    static inline const std::string DIFFICULTY_3 = "Very Hard";

    int nDifficultyLevels = 4;
    float rate = 1;
    std::vector<TierArray> enemyTemplatesOverride;
    std::vector<TierArray> enemyTemplates;
    bool overrideEnemies = false;
    float invRate = 1;
    float lastTime = 0;
    float aboveScreenOffset = 0;

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void spawnOne();
    void UpdateRate();
    // The tier a draw r in [0, enemyDifficulty - 1] falls in; -1 when there are no tiers.
    int TierFor(float r) const;

    WL_STATICS_RESET(EnemySpawner);
};

}  // namespace wl
