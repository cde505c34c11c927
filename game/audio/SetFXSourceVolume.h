#pragma once
// Sets the audio source on its object to the sound-effect volume when the
// object first becomes active.
#include "engine/core/Component.h"

namespace wl {

class SetFXSourceVolume : public Component {
public:
    void OnStart() override;
};

}  // namespace wl
