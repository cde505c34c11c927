#pragma once
// The trailer rig: sets the sun, its shadows and the ripple camera up for
// good-looking shots, and while it lives pins the play field to a fixed
// size, hides the way back to the menu, drives the boat on its own (or
// removes it), optionally removes the hazards, holds the game speed at its
// base and scrolls the water at a chosen speed. Z parades the boats of
// `boats` on the water, each shown a little shorter than the last; X sets the
// distance and the difficulty back to the start.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace wl {

class CinematicCamera : public Component {
public:
    // The fixed play field of a recording, in world units.
    static constexpr float FIELD_MAX_Y = 90, FIELD_MIN_Y = -40, FIELD_MAX_X = 15, FIELD_MIN_X = -15;
    // How far above the field hazards appear, so none pops in at the top of a shot.
    static constexpr float SPAWN_ABOVE = 100;
    static constexpr float DRIVE_SPEED = 15;

    bool noPlayMode = false;
    bool noEnemies = false;
    float rippleOrthoSize = 500;
    float sunSpeedModifier = 0.8f;
    // Removes the rig at the end of its first frame: the set-up stays, the keys never act.
    bool destroyDuringPlay = true;
    float sunStartRot = 0;  // degrees about x
    std::vector<std::string> boats;
    float waterSpeed = -1;  // negative leaves the water to the run controller
    float changeInterval = 1;
    float waterOffset = 0;

    // The wait before the i-th boat of a parade of `count`: from
    // `changeInterval` down towards a 3.5th of it, so the parade speeds up.
    static float ParadeWait(float changeInterval, int i, int count);

    void OnCreate() override;
    // Late, so the rig has the last word over the run controller's bounds,
    // speed and water in every frame.
    void OnLateUpdate() override;

private:
    Routine ChangeBoats();
    bool leaving_ = false;
};

}  // namespace wl
