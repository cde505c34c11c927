/*
 * Plays the game by itself, pressing menu and dialog buttons directly and steering the boat
 * through simulated touch or mouse input. Each update handles the first thing that needs
 * attention: consent, then open dialogs, then starting or restarting a run, and only then
 * steering. Anything ahead of steering lifts the simulated pointer first, so it isn't left held
 * down behind a dialog. While steering, ChooseLane scores positions across the screen with Danger,
 * which compares when the boat and each hazard would occupy the same place. The choice is kept
 * between looks, while the pointer is refreshed every frame.
 */
#include "game/Autopilot.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/storage/Application.h"
#include "game/hazards/Enemy.h"
#include "game/hazards/EnemySpawner.h"
#include "game/hazards/Pickup.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/services/LogManager.h"
#include "game/services/NotificationManager.h"
#include "game/ui/MainMenu.h"
#include "kit/privacy/ConsentDialog.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/PopupManager.h"
#include "kit/review/RatingDialog.h"
#include "kit/review/StoreReview.h"

namespace wl {
namespace {
constexpr int FINGER = 0;
constexpr float LANE_STEP = 0.5f;
constexpr float BOAT_HALF_WIDTH = 0.55f;
constexpr float BOAT_HALF_LENGTH = 1.1f;
constexpr float MARGIN = 0.45f;       // sideways room it keeps from a hazard
constexpr float TIME_MARGIN = 0.15f;  // seconds of room before and after a hazard passes
constexpr float COIN_REACH = 0.9f;
// Set against the 0.04 a unit that sideways travel costs in ChooseLane, one coin is worth a detour
// of up to 15 units.
constexpr float COIN_VALUE = 0.6f;

// The times [enter, leave) during which the boat, sliding from `from` to `to`,
// may overlap the columns [left, right]: it enters no sooner than at its
// fastest slide and leaves no later than at its slowest; leave is infinite
// when it stays there.
bool Crossing(float from, float to, float left, float right, float& enter, float& leave) {
    // Sliding from 0 to 4 across columns 1 to 2, the boat enters after 1 / SLIDE_FAST seconds and
    // leaves by SLIDE_DELAY + 2 / SLIDE_SPEED. If it stopped at 0.5 it would never reach them.
    const bool startsIn = from >= left && from <= right;
    const bool endsIn = to >= left && to <= right;
    const float dir = to >= from ? 1.0f : -1.0f;
    const float farEdge = dir > 0 ? right : left;
    const float latest = Autopilot::SLIDE_DELAY + std::abs(farEdge - from) / Autopilot::SLIDE_SPEED;
    if (startsIn) {
        enter = 0;
        leave = endsIn ? INFINITY : latest;
        return true;
    }
    const float nearEdge = dir > 0 ? left : right;
    if ((nearEdge - from) * dir < 0 || (to - nearEdge) * dir < 0) return false;  // never reaches it
    enter = std::abs(nearEdge - from) / Autopilot::SLIDE_FAST;
    leave = endsIn ? INFINITY : latest;
    return true;
}

// Depth-first, the object itself before its children. An object with the right name but no Button
// doesn't end the search.
Button* FindButton(SceneObject& root, const std::string& name) {
    if (root.name == name)
        if (auto* b = root.GetComponent<Button>()) return b;
    for (Transform* child : root.transform().children())
        if (Button* b = FindButton(child->sceneObject(), name)) return b;
    return nullptr;
}
}  // namespace

// Zero means the slide from boatX to x meets no hazard within the lookahead; passing the same
// value twice asks about staying put.
float Autopilot::Danger(float x, float boatX, float boatY, float speed) const {
    if (!EnemySpawner::Instance) return 0;
    // Keeps the divisions below finite when the game is almost or fully stopped.
    speed = std::max(speed, 1.0f);
    const float horizon = LOOKAHEAD;
    float danger = 0;
    for (const Transform* h : EnemySpawner::Instance->transform().children()) {
        const auto* c = h->sceneObject().GetComponent<Collider>();
        if (!c) continue;
        const Bounds b = c->bounds();
        // The span in which the hazard is level with the boat, widened by the margin. At speed 10,
        // a hazard from 12.1 to 13.9 above the boat gives 0.95 to 1.65 seconds.
        const float arrive = (b.min().y - boatY - BOAT_HALF_LENGTH) / speed - TIME_MARGIN;
        const float gone = (b.max().y - boatY + BOAT_HALF_LENGTH) / speed + TIME_MARGIN;
        if (gone < 0 || arrive > horizon) continue;
        float enter = 0, leave = 0;
        const float half = BOAT_HALF_WIDTH + MARGIN;
        if (!Crossing(boatX, x, b.min().x - half, b.max().x + half, enter, leave)) continue;
        // It counts only if both time spans overlap. Each hit adds at least 1, plus 4 for every
        // second it comes before the horizon, so near hazards outweigh far ones. An arrival
        // already past is taken as 0, which caps the sum.
        if (enter < gone && leave > arrive) danger += 1.0f + (horizon - std::max(arrive, 0.0f)) * 4.0f;
    }
    return danger;
}

Autopilot::Lane Autopilot::ChooseLane(float boatX, float boatY, float speed) const {
    const ScreenEdges& e = GameManager::screenEdges;
    const float reach = std::max(speed, 1.0f) * LOOKAHEAD;
    // Stands when the edges leave no position to try: the boat stays where it is, and the infinite
    // danger makes Steer keep the pointer down.
    Lane best{boatX, INFINITY};
    float bestCost = INFINITY;
    for (float x = e.minX + 1; x <= e.maxX - 1; x += LANE_STEP) {
        const float danger = Danger(x, boatX, boatY, speed);
        // Any danger costs at least 10, as much as 250 units of travel, so distance mostly decides
        // between clear lanes. Coins are counted on clear lanes alone and can't lure the boat into
        // a hazard.
        float cost = danger * 10.0f + std::abs(x - boatX) * 0.04f;
        if (danger == 0 && EnemySpawner::Instance) {
            for (const Transform* h : EnemySpawner::Instance->transform().children()) {
                for (const auto* coin : h->sceneObject().GetComponentsInChildren<PickupCoin>()) {
                    const Vector3 p = coin->transform().position();
                    const float dy = p.y - boatY;
                    if (dy > 0 && dy < reach && std::abs(x - p.x) < COIN_REACH) cost -= COIN_VALUE;
                }
            }
        }
        // The strict comparison gives ties to the leftmost position.
        if (cost < bestCost) {
            bestCost = cost;
            best = {x, danger};
        }
    }
    return best;
}

// True means the dialog has this frame and the caller must do nothing else. The caller passes
// unscaled time, so the reading pause passes even when game time is stopped.
bool Autopilot::AnswerConsent(float dt) {
    if (consent_ == PilotConsent::Unanswered || privacy::ConsentDialog::open <= 0) return false;
    if ((readingConsent_ += dt) < CONSENT_READING) return true;
    readingConsent_ = 0;
    if (auto* dialog = FindObjectOfType<privacy::ConsentDialog>()) {
        // Every toggle is set before the confirm button is pressed, so the press finds the final
        // choices. Any answer other than AllOn switches them off.
        for (const Ref<privacy::ConsentToggle>& t : dialog->toggles)
            if (t && t->toggle) t->toggle->SetIsOn(consent_ == PilotConsent::AllOn);
        if (dialog->confirmButton) dialog->confirmButton->Press();
    }
    return true;
}

void Autopilot::OnUpdate() {
    if (AnswerConsent(Time::unscaledDeltaTime)) {
        Release();
        return;
    }
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // A different manager means a new game scene, so the pilot may press start once more.
    if (controller_.get() != gm) {
        controller_ = gm;
        startedHere_ = false;
        idle_ = 0;
    }
    const float dt = Time::deltaTime;
    // The order matters: the first dialog found stops the later checks, so only one is handled and
    // timed at once.
    if (DismissRatingDialog(dt) || DismissLogPopups(dt) || TakeCoinGift(dt)) {
        Release();
        return;
    }
    if (!gm->playing) {
        Release();
        idle_ += dt;
        MainMenu* menu = FindObjectOfType<MainMenu>();
        if (!startedHere_ && menu) {
            if (!menu->starting() && MainMenu::ready && idle_ > START_DELAY && menu->startButton) {
                startedHere_ = true;
                idle_ = 0;
                menu->startButton->Press();
            }
        } else if (!startedHere_ && idle_ > START_DELAY + MENU_WAIT) {
            // A scene without the menu: start the run as the menu would.
            startedHere_ = true;
            idle_ = 0;
            gm->FirstStart();
        } else if (startedHere_ && gm->losePanel && gm->losePanel->activeInHierarchy() && idle_ > RESTART_DELAY) {
            idle_ = 0;
            // The first choice is random and later ones alternate: after playing again (1) it goes
            // to the menu (0), then plays again.
            const bool again = playedAgain_ < 0 ? random_.Value() < PLAY_AGAIN_CHANCE : playedAgain_ == 0;
            playedAgain_ = again ? 1 : 0;
            if (Button* b = FindButton(*gm->losePanel, again ? "Play Again" : "Menu")) b->Press();
        }
        return;
    }
    // The waits before a start or restart count from the end of the run, not from an earlier
    // pause.
    idle_ = 0;
    // The tally is still leaving: a press now could land on its buttons.
    if (gm->losePanel && gm->losePanel->activeInHierarchy()) {
        Release();
        return;
    }
    Steer(dt);
}

// Returns true for as long as the dialog exists, which holds off steering while it is being read.
bool Autopilot::DismissRatingDialog(float dt) {
    review::RatingDialog* dialog = review::StoreReview::dialog();
    if (!dialog) {
        dialogShown_ = 0;
        return false;
    }
    if ((dialogShown_ += dt) < DIALOG_READ_TIME) return true;
    if (Button* later = dialog->ButtonFor(review::RatingAction::Postpone)) later->Press();
    // Restarting the count spaces out the presses if the dialog takes a while to go.
    dialogShown_ = 0;
    return true;
}

bool Autopilot::DismissLogPopups(float dt) {
    LogManager* logs = LogManager::Instance;
    if (!logs || logs->OpenCount() == 0) {
        logPopupShown_ = 0;
        return false;
    }
    if ((logPopupShown_ += dt) < DIALOG_READ_TIME) return true;
    logPopupShown_ = 0;
    // Presses one popup per reading pause, skipping those already closing, so a stack of them is
    // cleared one at a time.
    for (const Ref<SceneObject>& popup : logs->popups) {
        auto* parts = popup ? popup->GetComponentInChildren<PopupComponents>() : nullptr;
        if (parts && !parts->closing && parts->confirm) {
            parts->confirm->Press();
            break;
        }
    }
    return true;
}

bool Autopilot::TakeCoinGift(float dt) {
    PopupComponents* gift = nullptr;
    if (PopupManager::Instance)
        for (const Ref<SceneObject>& popup : PopupManager::Instance->openPopups) {
            auto* parts = popup ? popup->GetComponentInChildren<PopupComponents>() : nullptr;
            // The gift is known only by its title text; other open popups are left alone.
            if (parts && !parts->closing && parts->confirm && parts->title &&
                parts->title->text() == NotificationManager::GIFT_TITLE)
                gift = parts;
        }
    if (!gift) {
        giftShown_ = 0;
        return false;
    }
    if ((giftShown_ += dt) < DIALOG_READ_TIME) return true;
    giftShown_ = 0;
    gift->confirm->Press();
    return true;
}

void Autopilot::Steer(float dt) {
    Player* boat = Player::Instance;
    Camera* cam = Camera::main();
    if (!boat || !cam) return;
    const Vector3 at = boat->transform().position();

    // A hesitating pilot takes no new look but goes on following its last decision.
    if (hesitating_ > 0) {
        hesitating_ -= dt;
    } else if ((sinceLook_ += dt) >= REACTION_TIME) {
        sinceLook_ = 0;
        // Scaling by the time between looks keeps the rate per second the same whatever that time
        // is: 0.2 a second with looks 0.25 seconds apart would be a chance of 0.05 each.
        if (random_.Value() < HESITATION_PER_SECOND * REACTION_TIME) {
            hesitating_ = HESITATION_TIME;
        } else {
            const Lane lane = ChooseLane(at.x, at.y, GameManager::gameSpeed);
            targetX_ = lane.x;
            // Its lane clear even at the rush's speed and the boat on it: lift for a rush.
            const bool onLane = std::abs(targetX_ - at.x) < 0.6f;
            const float rush = std::max(GameManager::gameSpeed, GameManager::baseGameSpeed + GameManager::gameSpeedBoost);
            wantsDown_ = !onLane || lane.danger > 0 || Danger(at.x, at.x, at.y, rush * 1.3f) > 0;
        }
    }
    if (!wantsDown_) {
        Release();
        return;
    }
    // The boat settles a tenth beyond the finger, so aim a little short.
    const Vector3 screen = cam->WorldToScreenPoint({targetX_ / Player::OVERSHOOT, at.y, at.z});
    // Runs every frame, not just after a look, so the pointer follows the target as the boat or
    // camera moves.
    Press({screen.x, screen.y});
}

void Autopilot::Press(const Vector2& screen) {
    if (Application::isMobilePlatform) {
        if (!down_)
            InputBackend::TouchBegan(FINGER, screen);
        else if (screen != lastPointer_)
            InputBackend::TouchMoved(FINGER, screen);
    } else {
        // The mouse is moved before its button goes down, so the press lands at the new place.
        if (screen != lastPointer_) InputBackend::SetMousePosition(screen);
        if (!down_) InputBackend::MouseButton(0, true);
    }
    down_ = true;
    lastPointer_ = screen;
}

// Does nothing unless the pointer is down, so callers can use it every frame without sending
// repeated releases.
void Autopilot::Release() {
    if (!down_) return;
    down_ = false;
    if (Application::isMobilePlatform)
        InputBackend::TouchEnded(FINGER, lastPointer_);
    else
        InputBackend::MouseButton(0, false);
}

}  // namespace wl
