#pragma once
// The pilot of --autoplay: plays through the real input paths. It presses
// start in the menu, and after each game over presses play again or returns
// to the menu (the first time at random, then the other way each time, so
// any two game overs take both ways); it keeps its hands off the screen
// while the tally leaves, and steers by pointer positions
// round the hazards it sees ahead (both in the lane it picks and on its way
// there), weaves to coins, lifts the finger for a rush while its lane is
// clear and puts it down when danger comes close. It reacts with a delay and
// now and then hesitates, so runs end as a player's do. A consent dialog it
// reads for a moment and answers first: every toggle on, or (for
// `--no-consent`) every toggle off, then the save button.
// clear and puts it down when danger comes close. It answers the rating
// dialog with "Later", confirms log popups and takes a coin gift. It reacts with a delay and
// now and then hesitates, so runs end as a player's do.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/RandomStream.h"
#include "engine/math/Vector.h"
#include "game/GameApp.h"

namespace wl {

class GameManager;

class Autopilot : public Component {
public:
    static constexpr float START_DELAY = 1.5f;     // looking at the menu
    static constexpr float RESTART_DELAY = 7.5f;   // watching the game-over tally
    static constexpr float MENU_WAIT = 10.0f;      // for a menu that never comes
    static constexpr float PLAY_AGAIN_CHANCE = 0.5f;
    static constexpr float REACTION_TIME = 0.25f;  // between looks at the water
    static constexpr float LOOKAHEAD = 2.6f;       // seconds of water ahead it considers
    static constexpr float HESITATION_PER_SECOND = 0.06f;
    static constexpr float HESITATION_TIME = 0.7f;
    // How fast it expects the boat to slide across, units/s: at least, and at most.
    static constexpr float SLIDE_SPEED = 9.0f;
    static constexpr float SLIDE_FAST = 30.0f;
    static constexpr float SLIDE_DELAY = 0.12f;    // before the boat starts to move
    static constexpr float CONSENT_READING = 1.0f;  // looking at the consent dialog
    static constexpr float DIALOG_READ_TIME = 1.5f;  // looking at the rating dialog before "Later"

    explicit Autopilot(std::uint32_t seed = 1, PilotConsent consent = PilotConsent::AllOn)
        : random_(seed), consent_(consent) {}

    void OnUpdate() override;

    struct Lane {
        float x = 0;
        float danger = 0;  // 0: nothing in the lane or on the way there within the lookahead
    };
    // The lane it would steer the boat to now, with hazards coming at `speed`.
    Lane ChooseLane(float boatX, float boatY, float speed) const;
    // How dangerous it is to go from boatX to x, with hazards coming at `speed`.
    float Danger(float x, float boatX, float boatY, float speed) const;

private:
    // True while a consent dialog it answers is on screen.
    bool AnswerConsent(float dt);
    void Steer(float dt);
    // Like a player, it answers the rating dialog with "Later" and confirms
    // the log popups of a --dev session; true while one is up.
    bool DismissRatingDialog(float dt);
    bool DismissLogPopups(float dt);
    // A coin gift it reads for a moment and takes; true while it is up.
    bool TakeCoinGift(float dt);
    void Press(const Vector2& screen);
    void Release();

    RandomStream random_;
    PilotConsent consent_;
    float readingConsent_ = 0;
    Ref<GameManager> controller_;
    bool startedHere_ = false;
    float idle_ = 0;
    float sinceLook_ = 0;
    float hesitating_ = 0;
    float targetX_ = 0;
    bool wantsDown_ = false;
    bool down_ = false;
    int playedAgain_ = -1;  // the way taken after the last game over: 1 play again, 0 the menu, -1 none yet
    Vector2 lastPointer_{-1.0f};
    float dialogShown_ = 0;
    float logPopupShown_ = 0;
    float giftShown_ = 0;
};

}  // namespace wl
