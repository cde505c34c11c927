/*
 * Sets the scene up once in OnCreate, then reapplies its hold on the run in each OnLateUpdate,
 * since the run and the player can change the same values in between. Bounds, speed and player
 * settings go through the statics of GameManager and Player. The boat parade runs as a routine
 * beside this loop.
 */
#include "game/recording/CinematicCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Shader.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/hazards/EnemySpawner.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/run/PhaseManager.h"
#include "game/scenery/Sun.h"

namespace wl {

float CinematicCamera::ParadeWait(float interval, int i, int count) {
    // With interval 1 and four boats the waits run from 1 s for the first to about 0.46 s for the
    // last; the full 3.5th is not reached, as i stays below count. The count must not be zero.
    return Mathf::Lerp(interval, interval / 3.5f, static_cast<float>(i) / static_cast<float>(count));
}

void CinematicCamera::OnCreate() {
    if (destroyDuringPlay) {
        // There is no return here, so the set-up below still runs; the flag makes OnLateUpdate do
        // nothing while the removal is pending.
        leaving_ = true;
        Destroy(sceneObject());
    }
    if (EnemySpawner* spawner = EnemySpawner::Instance) spawner->aboveScreenOffset = SPAWN_ABOVE;
    if (Sun* sun = Sun::Instance) {
        const Vector3 euler = sun->transform().eulerAngles();
        // Only the x angle is replaced; the sun keeps its other two.
        sun->transform().SetEulerAngles({sunStartRot, euler.y, euler.z});
        sun->speedMult = sunSpeedModifier;
        Light* light = sun->mLight ? sun->mLight.get() : sun->GetComponent<Light>();
        if (light) {
            light->shadows = LightShadows::Soft;
            light->shadowResolution = LightShadowResolution::VeryHigh;
        }
    }
    if (SceneObject* ripples = SceneObject::Find("RippleCamera"))
        if (Camera* camera = ripples->GetComponent<Camera>()) camera->orthographicSize = rippleOrthoSize;
}

void CinematicCamera::OnLateUpdate() {
    if (leaving_) return;
    // The player limits its x to these edges, so the boat stays between -15 and 15.
    GameManager::screenEdges = ScreenEdges{FIELD_MAX_Y, FIELD_MIN_Y, FIELD_MAX_X, FIELD_MIN_X};
    if (SceneObject* back = SceneObject::FindWithTag("BackToMenuButton")) back->SetActive(false);
    // A player already on its way out is left alone, so it is not destroyed a second time.
    if (Player* player = Player::Instance; player && !player->sceneObject().destroying()) {
        if (noPlayMode) {
            Destroy(player->sceneObject());
        } else {
            // Clears the kill layers, so touching a hazard no longer ends the run.
            player->SetDebug(true);
            player->speed = DRIVE_SPEED;
            player->MinRipples();
        }
    }
    if (noEnemies && EnemySpawner::Instance) Destroy(EnemySpawner::Instance->sceneObject());
    // The same report a held finger sends, repeated to counter any speed-up the player's input
    // made this frame.
    GameManager::UpdateGameSpeed(true);
    if (Input::GetKeyDown(KeyCode::Z)) StartRoutine(ChangeBoats());
    if (Input::GetKeyDown(KeyCode::X)) {
        GameManager::meters = 0;
        if (GameManager* gm = GameManager::Instance)
            if (PhaseManager* phases = gm->GetComponent<PhaseManager>()) phases->Restart();
    }
    if (waterSpeed >= 0) {
        waterOffset += waterSpeed * Time::deltaTime;
        Shader::SetGlobalFloat("_WaterOffsetY", waterOffset);
    }
}

Routine CinematicCamera::ChangeBoats() {
    // A copy: the list may change while the parade runs.
    const std::vector<std::string> parade = boats;
    const int count = static_cast<int>(parade.size());
    for (int i = 0; i < count; ++i) {
        // The wait comes before each boat, the first included, so the current one stays on show
        // for a full interval after the key.
        co_await WaitForSeconds{ParadeWait(changeInterval, i, count)};
        PlayerTemplateManager::SetCurrent(parade[static_cast<std::size_t>(i)]);
    }
}

}  // namespace wl
