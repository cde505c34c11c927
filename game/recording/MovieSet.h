#pragma once
// `--dev --movie`: starts a run the way the start button does and puts the
// trailer rig (assets/movie.json) in the game scene once the run is on, and
// again after every reload of the game scene. It films the game only: the
// consent is answered before the scenes load, as the pilot answers it, so
// its dialog never shows, and the development frame-rate readout is kept
// out of every frame.
#include "engine/core/Component.h"
#include "game/GameApp.h"

namespace wl {

class MovieSet : public Component {
public:
    // Before the first scene loads: no readout, and on a data folder without
    // a stored consent the pilot's answer stored (none for Unanswered).
    static void PrepareShot(PilotConsent consent);

    void OnStart() override;

private:
    Routine Play();
};

}  // namespace wl
