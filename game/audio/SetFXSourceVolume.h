#pragma once
// Keeps the audio source on its object at the sound-effect volume: set when
// the object first becomes active and again whenever the volume changes.
#include "engine/base/Event.h"
#include "engine/core/Component.h"

namespace wl {

class SetFXSourceVolume : public Component {
public:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Apply(float volume);
    ScopedConnection following_;
};

}  // namespace wl
