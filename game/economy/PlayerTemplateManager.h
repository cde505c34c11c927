#pragma once
// The chosen boat: the template of its model, which the player rig copies.
// Until boats can be bought and chosen, the choice is the default raft.
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "engine/core/Template.h"

namespace wl {

class PlayerTemplateManager {
public:
    static constexpr const char* DEFAULT_BOAT = "raft";
    static constexpr const char* PREF_CURRENT_BOAT = "current-boat-key";
    // Boat models are templates in this folder, named by boat key.
    static constexpr const char* MODEL_FOLDER = "Boats";

    static inline const Template* current = nullptr;
    static inline std::string currentKey = DEFAULT_BOAT;
    static inline Event<> OnBoatChanged;

    // Picks the model of `key`; an unknown key keeps the current boat and returns false.
    static bool SetCurrent(const std::string& key);
    // Replaces the model under the live rig.
    static void ChangeSpawnedBoat();

    WL_STATICS_RESET(PlayerTemplateManager);
};

}  // namespace wl
