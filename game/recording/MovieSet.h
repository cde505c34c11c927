#pragma once
// `--dev --movie`: starts a run the way the start button does and puts the
// trailer rig (assets/movie.json) in the game scene once the run is on, and
// again after every reload of the game scene. The development frame-rate
// readout is put away for the shot.
#include "engine/core/Component.h"

namespace wl {

class MovieSet : public Component {
public:
    void OnStart() override;

private:
    Routine Play();
};

}  // namespace wl
