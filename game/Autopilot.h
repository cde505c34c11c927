#pragma once
// The pilot of --autoplay: plays through the real input paths. It starts and
// restarts runs as the menu's controls will, steers by pointer positions
// round the hazards it sees ahead, weaves to coins, and lifts the finger for
// a rush when the water ahead is clear. It reacts with a delay and now and
// then hesitates, so runs end as a player's do.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/RandomStream.h"
#include "engine/math/Vector.h"

namespace wl {

class GameManager;

class Autopilot : public Component {
public:
    static constexpr float START_DELAY = 1.5f;     // looking at the menu
    static constexpr float RESTART_DELAY = 3.0f;   // looking at the game-over tally
    static constexpr float REACTION_TIME = 0.15f;  // between looks at the water
    static constexpr float LOOKAHEAD = 2.6f;       // seconds of water ahead it considers
    static constexpr float HESITATION_PER_SECOND = 0.04f;
    static constexpr float HESITATION_TIME = 0.7f;

    explicit Autopilot(std::uint32_t seed = 1) : random_(seed) {}

    void OnUpdate() override;

    // The world x it would steer the boat to now.
    float ChooseLane(float boatX, float boatY, float speed) const;

private:
    void Steer(float dt);
    void Press(const Vector2& screen);
    void Release();

    RandomStream random_;
    Ref<GameManager> controller_;
    bool startedHere_ = false;
    float idle_ = 0;
    float sinceLook_ = 0;
    float hesitating_ = 0;
    float targetX_ = 0;
    bool wantsDown_ = false;
    bool down_ = false;
    Vector2 lastPointer_{-1.0f};
};

}  // namespace wl
