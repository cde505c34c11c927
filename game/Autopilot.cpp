#include "game/Autopilot.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/storage/Application.h"
#include "game/hazards/Enemy.h"
#include "game/hazards/EnemySpawner.h"
#include "game/hazards/Pickup.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"

namespace wl {
namespace {
constexpr int FINGER = 0;
constexpr float LANE_STEP = 0.5f;
constexpr float CLEARANCE = 1.6f;  // beyond a hazard's half width
}  // namespace

float Autopilot::ChooseLane(float boatX, float boatY, float speed) const {
    const ScreenEdges& e = GameManager::screenEdges;
    const float reach = std::max(speed, 1.0f) * LOOKAHEAD;
    float bestX = boatX, bestCost = INFINITY;
    const Transform* hazards = EnemySpawner::Instance ? &EnemySpawner::Instance->transform() : nullptr;
    for (float x = e.minX + 1; x <= e.maxX - 1; x += LANE_STEP) {
        float cost = std::abs(x - boatX) * 0.04f;
        if (hazards) {
            for (const Transform* h : hazards->children()) {
                const SceneObject& o = h->sceneObject();
                const float dy = h->position().y - boatY;
                if (dy < -2.5f || dy > reach) continue;
                const float urgency = 1.0f + (reach - dy) / reach * 3.0f;
                if (const auto* c = o.GetComponent<Collider>()) {
                    const Bounds b = c->bounds();
                    const float half = b.extents.x + CLEARANCE;
                    if (std::abs(x - b.center.x) < half) cost += 10.0f * urgency;
                }
                for (const auto* coin : o.GetComponentsInChildren<PickupCoin>()) {
                    const Vector3 p = coin->transform().position();
                    if (p.y - boatY > 0 && std::abs(x - p.x) < 0.9f) cost -= 0.6f;
                }
            }
        }
        if (cost < bestCost) {
            bestCost = cost;
            bestX = x;
        }
    }
    return bestX;
}

void Autopilot::OnUpdate() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (controller_.get() != gm) {
        controller_ = gm;
        startedHere_ = false;
        idle_ = 0;
    }
    const float dt = Time::deltaTime;
    if (!gm->playing) {
        Release();
        idle_ += dt;
        if (!startedHere_ && idle_ > START_DELAY) {
            startedHere_ = true;
            idle_ = 0;
            gm->FirstStart();
        } else if (startedHere_ && idle_ > RESTART_DELAY) {
            idle_ = 0;
            gm->ResetGame();
        }
        return;
    }
    idle_ = 0;
    Steer(dt);
}

void Autopilot::Steer(float dt) {
    Player* boat = Player::Instance;
    Camera* cam = Camera::main();
    if (!boat || !cam) return;
    const Vector3 at = boat->transform().position();

    if (hesitating_ > 0) {
        hesitating_ -= dt;
    } else if ((sinceLook_ += dt) >= REACTION_TIME) {
        sinceLook_ = 0;
        if (random_.Value() < HESITATION_PER_SECOND * REACTION_TIME) {
            hesitating_ = HESITATION_TIME;
        } else {
            targetX_ = ChooseLane(at.x, at.y, GameManager::gameSpeed);
            // A clear stretch ahead and the boat on its lane: lift for a rush.
            const bool onLane = std::abs(targetX_ - at.x) < 0.6f;
            const float clearCost = ChooseLane(at.x, at.y, GameManager::gameSpeed * 1.8f);
            wantsDown_ = !onLane || std::abs(clearCost - at.x) > 0.6f || random_.Value() < 0.35f;
        }
    }
    if (!wantsDown_) {
        Release();
        return;
    }
    // The boat settles a tenth beyond the finger, so aim a little short.
    const Vector3 screen = cam->WorldToScreenPoint({targetX_ / Player::OVERSHOOT, at.y, at.z});
    Press({screen.x, screen.y});
}

void Autopilot::Press(const Vector2& screen) {
    if (Application::isMobilePlatform) {
        if (!down_)
            InputBackend::TouchBegan(FINGER, screen);
        else if (screen != lastPointer_)
            InputBackend::TouchMoved(FINGER, screen);
    } else {
        if (screen != lastPointer_) InputBackend::SetMousePosition(screen);
        if (!down_) InputBackend::MouseButton(0, true);
    }
    down_ = true;
    lastPointer_ = screen;
}

void Autopilot::Release() {
    if (!down_) return;
    down_ = false;
    if (Application::isMobilePlatform)
        InputBackend::TouchEnded(FINGER, lastPointer_);
    else
        InputBackend::MouseButton(0, false);
}

}  // namespace wl
