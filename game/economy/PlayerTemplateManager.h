#pragma once
// The chosen boat: its key, kept in the preferences, and the template of its
// model, which the player rig copies. Boat models are templates in the
// Resources folder "Boats" named by boat key; the boat must be a catalog item
// with a "model" asset. The choice is class-wide and outlives scene changes;
// each scene's instance re-applies the stored choice when it is created.
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace wl {

class PlayerTemplateManager : public Component {
public:
    static constexpr const char* DEFAULT_BOAT = "raft";
    static constexpr const char* PREF_CURRENT_BOAT = "current-boat-key";
    static constexpr const char* TEMPLATE_ASSET_STRING = "model";
    static constexpr const char* MODEL_FOLDER = "Boats";

    static inline PlayerTemplateManager* Instance = nullptr;
    static inline const Template* current = nullptr;
    static inline std::string currentKey = DEFAULT_BOAT;
    static inline Event<> OnBoatChanged;

    // Chooses a boat ("" means the raft and stores nothing). Returns whether
    // the key resolved to a model; an unknown key keeps the current model.
    static bool SetCurrent(const std::string& key);
    // The stored choice, falling back to the raft when it gives no model.
    static void ApplyStoredChoice();
    // Resolves currentKey to its model and swaps the model on the water.
    static bool SwitchTemplate();
    static bool IsBoatSpawned();
    // Replaces the model under the live rig.
    static void ChangeSpawnedBoat();

    void OnCreate() override;
    void OnDestroy() override;

    WL_STATICS_RESET(PlayerTemplateManager);
};

}  // namespace wl
