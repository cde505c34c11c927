#pragma once
// Gives the player rig its visible boat: a copy of the chosen boat's model,
// replaced when the choice changes.
#include "engine/core/Component.h"

namespace wl {

class PlayerBoat : public Component {
public:
    Ref<SceneObject> current;

    void OnStart() override { SpawnBoat(); }
    void SpawnBoat();
    void Change();
};

}  // namespace wl
