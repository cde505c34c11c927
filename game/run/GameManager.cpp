/*
 * Carries a run from the request to start it to its tally, along with the field's edges, the scene
 * changes and the water. FirstStart, ResetGame and the continue offer merely leave requests, which
 * OnUpdate carries out at the top of a frame before it follows the camera, checks the frame rate
 * and adds distance. Lose leads to the continue offer or, once that is used up, to GameOver, which
 * marks the run as ended. OnLateUpdate then hands the finished frame to RunReplay. Speeds,
 * distance and coins are static and shared with other classes, while the panels and requests
 * belong to the one Instance.
 */
#include "game/run/GameManager.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneScale.h"
#include "engine/render/Shader.h"
#include "engine/storage/Application.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/CurrencyText.h"
#include "engine/physics/Collider.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/audio/UIAudioManager.h"
#include "game/hazards/EnemySpawner.h"
#include "game/hazards/MeterCounter.h"
#include "game/hazards/MoveAlongPath.h"
#include "game/hazards/Enemy.h"
#include "game/offers/DoubleCoinsReward.h"
#include "game/offers/RewardedAd.h"
#include "game/replay/RunReplay.h"
#include "game/run/PhaseManager.h"
#include "game/run/PortraitFraming.h"
#include "game/run/RunStats.h"
#include "game/run/WaterQuality.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/ReviewManager.h"
#include "game/ui/GroupAlpha.h"
#include "game/ui/OptionsManager.h"
#include "game/ui/ScorePanel.h"
#include "game/ui/ScreenFadeController.h"
#include "kit/economy/CurrencyDisplay.h"

namespace wl {
namespace {
constexpr const char* GAME_SCENE = "Main";
constexpr int TARGET_FRAME_RATE = 30;
constexpr float LOW_FRAME_RATE = 20;
// World height that parts the hazards near the boat from those still far ahead. A continue clears
// the ones below it and leaves the rest in play.
constexpr float CLEAR_ENEMIES_BELOW_Y = 40;

// The getter and setter hold the group by reference, so it has to exist for as long as the tween
// runs.
Tween FadeGroup(GroupAlpha& g, float to, float duration) {
    return Tween::To([&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, to, duration).SetTarget(&g);
}

// The panel and everything below it, in hierarchy order: the panel is index 0.
std::vector<Transform*> PanelParts(SceneObject& panel) {
    // Depth first, each parent before its children: a panel with children A (holding a1) and B
    // gives panel, A, a1, B. The lose panel's tweens pick durations by this index, so reordering
    // the hierarchy changes which parts move early.
    std::vector<Transform*> out;
    auto walk = [&out](auto& self, Transform& t) -> void {
        out.push_back(&t);
        for (Transform* c : t.children()) self(self, *c);
    };
    walk(walk, panel.transform());
    return out;
}
}  // namespace

void GameManager::ResetStatics() {
    gameSpeed = 1;
    spawnRate = 1;
    baseGameSpeed = 0;
    gameSpeedBoost = 3.75f;
    _maxGameSpeed = 0;
    _gameSpeedIncreasePerSecond = 0;
    baseSpawnRate = 0;
    _maxSpawnRate = 0;
    _spawnRateIncreasePerSecond = 0;
    lastTouchTime = 0;
    meters = 0;
    score = 0;
    coinsThisRun = 0;
    storedScore = 0;
    storedMeters = 0;
    Instance = nullptr;
    OnStartGame.Clear();
    OnEndGame.Clear();
    OnUpdateGameSpeed.Clear();
    mainMenuLoadedCount = 0;
    screenEdges = ScreenEdges{};
}

// ---- Speed and scoring ----------------------------------------------------

void GameManager::UpdateGameSpeed(bool touchingScreen) {
    const float now = Time::time;
    // While the screen is touched, or in zen mode, speed and spawn rate ease back to their base.
    // Resetting lastTouchTime each such frame makes the climb in the other branch start from zero
    // on release.
    if (touchingScreen || OptionsManager::zenMode) {
        lastTouchTime = now;
        // At 30 frames a second k is about 0.067, so each frame closes about a fifteenth of the
        // gap. Above half a second per frame k passes 1 and the speed goes beyond the base.
        const float k = 2 * Time::deltaTime;  // deliberately unclamped
        gameSpeed += (baseGameSpeed - gameSpeed) * k;
        spawnRate += (baseSpawnRate - spawnRate) * k;
    } else {
        const float t = now - lastTouchTime;
        // Worked out from the time since the last touch, not added up, so the boost applies in
        // full at once on release. With a base of 5, the boost of 3.75 and a gain of 0.1 a second,
        // ten seconds give 9.75, unless the maximum is lower.
        gameSpeed = baseGameSpeed + gameSpeedBoost + t * _gameSpeedIncreasePerSecond;
        if (gameSpeed > _maxGameSpeed) gameSpeed = _maxGameSpeed;
        spawnRate = baseSpawnRate + t * _spawnRateIncreasePerSecond;
        if (spawnRate > _maxSpawnRate) spawnRate = _maxSpawnRate;
    }
    OnUpdateGameSpeed.Raise();
}

// Sets the targets only; gameSpeed and spawnRate reach them through UpdateGameSpeed, or at once
// when BeginRun copies them.
void GameManager::UpdateBaseGameSpeed(float enemySpeed, float rate) {
    baseGameSpeed = enemySpeed;
    baseSpawnRate = rate;
    OnUpdateGameSpeed.Raise();
}

float GameManager::GetNormalizedSpeed() {
    if (!Instance || !Instance->playing) return 0;
    // Gives 0 at base speed and 1 at the maximum: with a base of 5 and a maximum of 15, a speed of
    // 10 gives 0.5. Outside a run it is 0, which lets the water settle to its idle speed.
    return (gameSpeed - baseGameSpeed) / (_maxGameSpeed - baseGameSpeed);
}

void GameManager::CalculateScore() { score = ScoreOf(meters, coinsThisRun); }

// Distance and coins are rounded down separately. 120.9 m and 3 coins at a multiplier of 1.5 give
// 120 + 4 = 124, where flooring the sum would give 125.
std::int32_t GameManager::ScoreOf(float runMeters, std::int32_t coins) {
    return static_cast<std::int32_t>(std::floor(runMeters)) +
           static_cast<std::int32_t>(std::floor(UpgradeManager::CoinScoreMultiplier * static_cast<float>(coins)));
}

// Computes the score afresh, because the static score is brought up to date only when
// CalculateScore runs. RunReplay replaces the frame count with its writer's when the record is
// finished.
RunResult GameManager::RunResultNow() { return {ScoreOf(meters, coinsThisRun), coinsThisRun, meters, RunReplay::frame()}; }

void GameManager::ResetScore() {
    score = 0;
    coinsThisRun = 0;
    // The phases see the distance before it is cleared; the next frame sees 0 m.
    if (Instance && Instance->phaseManager) Instance->phaseManager->Restart();
    meters = 0;
}

// ---- Bounds -----------------------------------------------------------------

void GameManager::UpdateScreenEdges() {
    // Cleared first, so without a main camera the edges are the defaults and not stale ones.
    screenEdges = ScreenEdges{};
    Camera* cam = Camera::main();
    if (!cam) return;
    // The field is the portrait frame in the middle of the view: on a wide
    // window the sea beyond its sides is scenery only.
    float share = 1;
    if (auto* framing = cam->GetComponent<PortraitFraming>()) {
        framing->Apply();
        share = framing->fieldWidthShare();
    }
    // The field is centred: a share of 0.5 runs from 0.25 to 0.75 of the view's width.
    const float left = 0.5f - share * 0.5f, right = 0.5f + share * 0.5f;
    if (cam->orthographic) {
        screenEdges.maxX = cam->ViewportToWorldPoint({right, 0, 0}).x;
        screenEdges.minX = cam->ViewportToWorldPoint({left, 0, 0}).x;
        screenEdges.maxY = cam->ViewportToWorldPoint({left, 1, 0}).y;
        screenEdges.minY = cam->ViewportToWorldPoint({left, 0, 0}).y;
    } else {
        screenEdges.maxX = ViewportToPlanePoint({right, 0, 0}).x;
        screenEdges.minX = ViewportToPlanePoint({left, 0, 0}).x;
        // The perspective view gets ten extra units above and below; the orthographic edges are
        // exact.
        screenEdges.maxY = ViewportToPlanePoint({left, 1, 0}).y + 10;
        screenEdges.minY = ViewportToPlanePoint({left, 0, 0}).y - 10;
    }
}

void GameManager::FollowCamera() {
    // A record's run keeps the field it was played on.
    if (RunReplay::source && RunReplay::running()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    const float aspect = cam->aspect();
    // An exact comparison is enough here, since an unchanged view gives the same quotient. The
    // edges are worked out again only when the shape of the view changes.
    if (aspect == edgesAspect_) return;
    edgesAspect_ = aspect;
    UpdateScreenEdges();
}

Vector2 GameManager::ViewportToPlanePoint(const Vector3& point) {
    Camera* cam = Camera::main();
    if (!cam) return Vector2(0.0f);
    const Transform& t = cam->transform();
    // The point serves twice. Read as a world position it gives a depth along the camera's view,
    // and its x and y then pick the place on screen at that depth. Callers pass z = 0, so for a
    // camera looking straight along z the result lies on the plane z = 0.
    const float depth = glm::dot(point - t.position(), t.forward());
    const Vector3 w = cam->ViewportToWorldPoint({point.x, point.y, depth});
    return {w.x, w.y};
}

// ---- Engine moments ---------------------------------------------------------

void GameManager::OnCreate() {
    if (Instance && Instance != this) {
        // OnEnable looks at this flag, so a duplicate marked here does not subscribe to scene
        // loads.
        destroyedAsDuplicate_ = true;
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    Application::targetFrameRate = TARGET_FRAME_RATE;
    UpdateScreenEdges();
    // Remembers the shape these edges were made for, so FollowCamera does not repeat the work
    // until it changes.
    if (Camera* cam = Camera::main()) edgesAspect_ = cam->aspect();
    phaseManager = GetComponent<PhaseManager>();
    screenFadeController = GetComponentInChildren<ScreenFadeController>(true);
    if (!MainMenuScene.empty()) SceneManager::LoadScene(MainMenuScene, LoadSceneMode::Additive);
}

void GameManager::OnEnable() {
    if (!destroyedAsDuplicate_) SceneManager::sceneLoaded.Add(this, &GameManager::OnLevelFinishedLoading);
}

void GameManager::OnDisable() { SceneManager::sceneLoaded.Remove(this, &GameManager::OnLevelFinishedLoading); }

void GameManager::OnDestroy() {
    // The check keeps a duplicate's destruction from clearing the pointer to the real manager.
    if (Instance == this) Instance = nullptr;
}

// A run still under way when the game closes counts its distance in the session's totals.
void GameManager::OnApplicationQuit() {
    if (playing) RunStats::RunLeft(static_cast<std::int64_t>(meters));
    if (playing) RunReplay::Leave(RunResultNow());
}

void GameManager::OnStart() {
    if (auto* water = FindObjectOfType<WaterQuality>(true))
        if (water->lowQuality) lowQualityWater = water->lowQuality->GetComponent<MeshRenderer>();
    if (lowQualityWater) {
        // The sea's side pieces draw with its own material, so they scroll with it.
        lowQualityWater->material();
        // The bare material() call above has to stay ahead of this loop, which hands the resulting
        // material to the side pieces. UpdateWater then moves a single texture offset for all of
        // them.
        for (MeshRenderer* part : lowQualityWater->GetComponentsInChildren<MeshRenderer>(true))
            if (part != lowQualityWater.get()) part->SetSharedMaterial(lowQualityWater->sharedMaterial());
    }
    currentWaterSpeed = WATER_BASE_SPEED;
    Shader::SetGlobalFloat("_WaterOffsetY", waterOffset);
}

void GameManager::OnUpdate() {
    // A run begins, and a continue resumes it, at this point of a frame, so a
    // record's run plays again from the same point.
    if (startRequested_ != RunStart::None) BeginRun();
    // After a loss playing is false while the record is still open, so either one lets a continue
    // through. In playback the record's own frame decides, not the popup.
    if (playing || RunReplay::running()) {
        if (RunReplay::source ? RunReplay::ResumesNow() : continueRequested_) Resume();
    }
    // Cleared whether or not it was used, so a request made outside a run cannot resume a later
    // one.
    continueRequested_ = false;
    FollowCamera();
    // Frame-rate watchdog, in and out of runs.
    const float s = Time::smoothDeltaTime;
    // The timer is refilled on one frame and counted down on the next ones, so with a positive
    // refresh the check below runs once per interval, on the frame that reaches zero.
    if (fpsTimer <= 0)
        fpsTimer = refresh;
    else
        fpsTimer -= s;
    // The test for a positive delta also guards the division below. The rate is cut to a whole
    // number: 0.034 s gives 29.
    if (fpsTimer <= 0 && s > 0) {
        avgFramerate = static_cast<float>(static_cast<int>(1.0f / s));
        UpdateGFXSettingsByFrameRate();
    }

    if (!playing) return;
    meters += Time::deltaTime * gameSpeed * METER_MODIFIER;
    // UpdateGameSpeed reads the static copies. Refreshing them on each playing frame lets a change
    // to the instance's fields take effect during a run.
    if (_gameSpeedIncreasePerSecond != gameSpeedIncreasePerSecond) _gameSpeedIncreasePerSecond = gameSpeedIncreasePerSecond;
    if (_maxGameSpeed != maxGameSpeed) _maxGameSpeed = maxGameSpeed;
    if (_spawnRateIncreasePerSecond != spawnRateIncreasePerSecond) _spawnRateIncreasePerSecond = spawnRateIncreasePerSecond;
    if (_maxSpawnRate != maxSpawnRate) _maxSpawnRate = maxSpawnRate;
}

void GameManager::OnLevelFinishedLoading(Scene scene, LoadSceneMode /*mode*/) {
    if (ScreenFadeController* fade = ScreenFadeController::Instance) fade->StartRoutine(fade->FadeIn(-1));
    // The menu scene is loaded on top of this one and raises the same event; it needs the fade but
    // none of the lookups below.
    if (scene.name() != GAME_SCENE) return;

    losePanel = SceneObject::FindWithTag("LosePanel");
    continuePanel = SceneObject::FindWithTag("ContinuePanel");
    backToMenuButton = SceneObject::FindWithTag("BackToMenuButton");
    if (SceneObject* ad = SceneObject::FindWithTag("RewardedAd")) continueRewardedAd = ad->GetComponent<RewardedAd>();
    if (SceneObject* spawn = SceneObject::FindWithTag("PlayerSpawn")) playerSpawn = &spawn->transform();
    if (backToMenuButton) {
        backButtonTransform = &backToMenuButton->transform();
        Ref<SceneObject> button = backToMenuButton;
        // A tween of no length shrinks the button to nothing and then switches it off;
        // BeginFirstRun turns it on and grows it again. The callback holds a Ref because the
        // button may be gone by then.
        Tweens::Scale(*backButtonTransform, 0.0f, 0).OnComplete([button] {
            if (button) button->SetActive(false);
        });
    }
    if (losePanel) losePanel->SetActive(false);
    if (continuePanel) continuePanel->SetActive(false);
    coinsThisRun = 0;
    // The static count outlives a reload of the scene, so the third load and each later one ask
    // for a review.
    if (++mainMenuLoadedCount >= 3) ReviewManager::RequestReview();
}

// ---- Run lifecycle ----------------------------------------------------------

void GameManager::FirstStart() {
    // A request already waiting is kept, so a second press cannot change what BeginRun will do.
    if (startRequested_ == RunStart::None) startRequested_ = RunStart::First;
}

void GameManager::BeginRun() {
    const RunStart how = startRequested_;
    // Cleared before the work starts, so one request begins one run.
    startRequested_ = RunStart::None;
    // Comes before everything else here: it records the old distance that ResetScore clears, and
    // in playback it sets the clock that the lines below read.
    RunReplay::Begin(Engine::Get());
    // Nothing of an earlier run is left in play, and the spawner counts from
    // now: the run depends on its record alone. After a game over the hazards
    // near the boat still sink away as a continue's do, but only as a picture:
    // out of play from this frame, they neither move nor touch the new boat.
    for (SceneObject* enemy : SceneObject::FindObjectsWithTag("Enemy")) {
        if (how == RunStart::Again && enemy->transform().position().y < CLEAR_ENEMIES_BELOW_Y) {
            // The state hash finds hazards by their tag, so an untagged one sinking away no longer
            // counts towards it.
            enemy->tag = "Untagged";
            for (Collider* c : enemy->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
            for (Enemy* e : enemy->GetComponentsInChildren<Enemy>(true)) e->SetEnabled(false);
            for (MoveAlongPath* m : enemy->GetComponentsInChildren<MoveAlongPath>(true)) m->SetEnabled(false);
            SinkAway(*enemy);
            continue;
        }
        // Switched off at once, so the hazard takes no part in the rest of the frame whenever the
        // destruction itself happens.
        enemy->SetActive(false);
        Destroy(*enemy);
    }
    if (how == RunStart::Again) {
        // Each replayed run has its one continue back.
        usedContinue = false;
        RunStats::RunStarted();
        ResetScore();
    } else {
        BeginFirstRun();
    }
    // The last run's speed and spawn rate would otherwise carry over into this one.
    gameSpeed = baseGameSpeed;
    spawnRate = baseSpawnRate;
    if (EnemySpawner::Instance) EnemySpawner::Instance->lastTime = Time::time;
    StartGame();
}

void GameManager::BeginFirstRun() {
    if (backToMenuButton) {
        backToMenuButton->SetActive(true);
        // Starts from nothing, so the bounce grows the button from zero whatever scale it had
        // before.
        backButtonTransform->SetLocalScale(Vector3(0.0f));
        Tweens::Scale(*backButtonTransform, 1.0f, 1).Ease(Ease::OutBounce);
    }
    RunStats::RunStarted();
    ResetScore();
}

// Shared by a new run and a continue, so it must leave distance, coins and score alone; BeginRun
// resets those beforehand.
void GameManager::StartGame() {
    if (OptionsManager::zenMode) {
        for (CurrencyText* wallet : CurrencyDisplays()) {
            // The whole display folds away, and a loss's unfolding of it ends here.
            Transform& display = WalletOf(*wallet);
            Tweens::Kill(&display);
            Tweens::ScaleY(display, 0, 0.4f).Ease(Ease::InBounce);
        }
        MoveBackButton(true);
        if (MeterCounter::Instance) MeterCounter::Instance->FadeOut();
    } else if (MeterCounter::Instance) {
        MeterCounter::Instance->FadeIn();
    }
    if (DoubleCoinsReward::Instance) DoubleCoinsReward::Instance->Hide();
    SpawnPlayer();
    playing = true;
    // Starts the speed climb from now. Without it, time spent in the menu or on the continue panel
    // would count as time since the last touch.
    lastTouchTime = Time::time;

    if (continuePanel && continuePanel->activeSelf()) {
        Ref<SceneObject> panel = continuePanel;
        if (auto* g = continuePanel->GetComponent<GroupAlpha>())
            FadeGroup(*g, 0, 0.5f).OnComplete([panel] {
                if (panel) panel->SetActive(false);
            });
        else
            continuePanel->SetActive(false);
    }
    if (losePanel && losePanel->activeSelf()) TweenLosePanelOut();

    // Raised once the boat is spawned and playing is set, so listeners find the run already under
    // way.
    OnStartGame.Raise();
    AnalyticsManager::LogProgression(ProgressionStatus::Start, GAME_SCENE, 0);
}

void GameManager::TweenLosePanelOut() {
    Ref<SceneObject> panel = losePanel;
    const std::vector<Transform*> parts = PanelParts(*losePanel);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The panel itself only fades. The next three parts shrink in 0.43 s and the rest in 0.63
        // s.
        if (i == 0) {
            if (auto* g = losePanel->GetComponent<GroupAlpha>()) FadeGroup(*g, 0, 0.78f).Ease(Ease::InOutCubic);
        } else if (i <= 3) {
            Tweens::Scale(*parts[i], 0.0f, 0.43f).Ease(Ease::InBounce);
        } else {
            // Each late part switches the panel off when done. They all last equally long, so the
            // first to finish hides it and the others change nothing.
            Tweens::Scale(*parts[i], 0.0f, 0.63f).Ease(Ease::InBounce).OnComplete([panel] {
                if (panel) panel->SetActive(false);
            });
        }
    }
    // A panel with no late parts has nothing to wait for.
    if (parts.size() <= 4) losePanel->SetActive(false);
}

void GameManager::TweenLosePanelIn() {
    const std::vector<Transform*> parts = PanelParts(*losePanel);
    Ref<SceneObject> panel = losePanel;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i == 0) {
            auto* g = losePanel->GetComponent<GroupAlpha>();
            // The score counts up only after the panel has faded in. A panel with no group to fade
            // starts its tally straight away.
            auto tally = [panel] {
                if (!panel) return;
                if (auto* sp = panel->GetComponentInChildren<ScorePanel>(true)) sp->DoAnimation();
            };
            if (g) {
                g->alpha = 0;
                FadeGroup(*g, 1, 1).Ease(Ease::InOutCubic).OnComplete(tally);
            }
            else
                tally();
        } else if (i <= 3) {
            parts[i]->SetLocalScale(Vector3(0.0f));
            Tweens::Scale(*parts[i], 1.0f, 1.12f).Ease(Ease::OutBounce);
        } else {
            // Set to zero now because the tween waits 0.85 s, and until then the part would show
            // at full size. The last parts settle after 0.85 + 1.24 = 2.09 s.
            parts[i]->SetLocalScale(Vector3(0.0f));
            Tweens::Scale(*parts[i], 1.0f, 1.24f).Delay(0.85f).Ease(Ease::OutBounce);
        }
    }
}

// Zen mode tucks the back button into its own corner during a run, dimmed;
// a loss brings it back to its place in the layout, clear of the tally's card.
// The corner offset counts inwards from the sides the button is anchored to.
void GameManager::MoveBackButton(bool tucked) {
    if (!backToMenuButton) return;
    RectTransform& rect = RectTransform::Of(*backToMenuButton);
    // Stored on the first call, before the button has been moved. Reading it again later could
    // take the tucked corner for its home.
    if (!backButtonHome_) backButtonHome_ = rect.anchoredPosition();
    Vector2 to = *backButtonHome_;
    if (tucked) {
        to = ZEN_BACK_BUTTON_OFFSET;
        // The offset is written for a button anchored left and top. An offset of (40, -30) would
        // become (-40, -30) for one anchored on the right, and a bottom anchor flips y in the same
        // way.
        if (rect.anchorMin().x > 0.5f) to.x = -to.x;
        if (rect.anchorMax().y < 0.5f) to.y = -to.y;
    }
    UiTweens::AnchorPos(rect, to, 0.5f).Delay(0.4f).Ease(Ease::OutBounce);
    if (auto* picture = backToMenuButton->GetComponent<Image>())
        UiTweens::Fade(*picture, tucked ? ZEN_BACK_BUTTON_ALPHA : 1, 0.6f).Delay(0.3f);
}

// StartGame folds and Lose unfolds what this returns, so both act on the same transform: the
// surrounding view where there is one, else the text itself.
Transform& GameManager::WalletOf(CurrencyText& text) {
    return text.view ? text.view->transform() : text.transform();
}

std::vector<CurrencyText*> GameManager::CurrencyDisplays() {
    std::vector<CurrencyText*> out;
    for (CurrencyText* t : FindObjectsOfType<CurrencyText>(true))
        if (!t->currencyKey().empty()) out.push_back(t);
    return out;
}

void GameManager::SpawnPlayer() {
    // Without a template the run goes on with no boat.
    if (!playerTemplate) return;
    if (playerSpawn)
        Instantiate(*playerTemplate, playerSpawn->position(), playerSpawn->rotation());
    else
        // The boat models are built facing up the screen with their decks to the camera.
        Instantiate(*playerTemplate, {0, -20, 0}, Quaternion::identity());
}

void GameManager::Lose() {
    // Cleared before the event is raised, so listeners see the run as stopped and no more distance
    // is added.
    playing = false;
    OnEndGame.Raise();
    if (OptionsManager::zenMode) {
        for (CurrencyText* wallet : CurrencyDisplays()) {
            Transform& display = WalletOf(*wallet);
            display.sceneObject().SetActive(true);
            Tweens::Kill(&display);
            Tweens::ScaleY(display, 1, 1).Ease(Ease::OutBounce);
        }
        MoveBackButton(false);
        if (MeterCounter::Instance) MeterCounter::Instance->FadeIn();
    }
    // A run has one continue; the loss after it goes straight to the tally.
    if (usedContinue) {
        GameOver();
        return;
    }
    if (continuePanel) {
        continuePanel->SetActive(true);
        if (auto* g = continuePanel->GetComponent<GroupAlpha>()) {
            g->alpha = 0;
            FadeGroup(*g, 1, 0.35f);
        }
    }
    // The popup can outlast this manager, so its callbacks hold a Ref and check it rather than
    // capture this.
    Ref<GameManager> self = this;
    auto accept = [self](SceneObject* popup) {
        if (self) self->RewardCompleteContinue(popup);
    };
    auto decline = [self](SceneObject* popup) {
        if (self) self->DeclineRewardContinue(popup);
    };
    if (continueRewardedAd)
        continueRewardedAd->ShowContinuePopup(accept, decline, 0.1f);
    else if (RewardedAd::Instance)
        RewardedAd::Instance->ShowContinuePopup(accept, decline, 0.1f);
}

void GameManager::RewardCompleteContinue(SceneObject* /*popup*/) {
    // Left as a request for OnUpdate, so play resumes at a fixed point of the frame. A record
    // being watched brings its own continues, and an answer to the popup is ignored.
    if (!RunReplay::source) continueRequested_ = true;
}

void GameManager::Resume() {
    // EndFrame writes this mark into the frame's record, and ResumesNow finds it there when the
    // run is played again.
    RunReplay::MarkResumed();
    ClearCloseEnemies();
    StartGame();
    usedContinue = true;
    RunStats::Continued();
}

void GameManager::DeclineRewardContinue(SceneObject* /*popup*/) {
    // The continue offer grants at once and never declines.
}

void GameManager::GameOver() {
    // In zen mode the loss has just brought the distance up: it stays for the tally.
    if (MeterCounter::Instance && !OptionsManager::zenMode) MeterCounter::Instance->FadeOut();
    // Nothing keeps the score current during the run, so it has to be computed before it is stored
    // and reported below.
    CalculateScore();
    storedScore = score;
    storedMeters = static_cast<std::int64_t>(meters);
    LeaderboardManager::ReportDistance(meters);
    LeaderboardManager::ReportScore(score);
    AnalyticsManager::LogProgression(ProgressionStatus::Complete, GAME_SCENE, score);
    RunStats::RunEnded(storedMeters, score);
    // Tells OnLateUpdate to close the record at the end of this frame, so the frame of the loss is
    // still part of it.
    runEnded_ = true;
    if (losePanel) {
        losePanel->SetActive(true);
        TweenLosePanelIn();
    }
    UpgradeManager::ResetUpgrades();
}

void GameManager::ResetGame() {
    // A second "Play again" while the first one's run is on does nothing.
    if (playing || startRequested_ != RunStart::None) return;
    // Nothing is reset here; BeginRun does that on the next update, and the tally's figures stay
    // until then.
    startRequested_ = RunStart::Again;
}

void GameManager::ClearCloseEnemies() {
    for (SceneObject* enemy : SceneObject::FindObjectsWithTag("Enemy")) {
        Transform& t = enemy->transform();
        if (t.position().y >= CLEAR_ENEMIES_BELOW_Y) continue;
        SinkAway(*enemy);
    }
}

void GameManager::SinkAway(SceneObject& enemy) {
    Transform& t = enemy.transform();
    // The hazard may be destroyed by something else within the half second, so the callback checks
    // a Ref first.
    Ref<SceneObject> obj = &enemy;
    Tweens::MoveZ(t, 20, 0.5f);
    Tweens::ScaleZ(t, 0, 0.5f).OnComplete([obj] {
        if (obj) Destroy(*obj);
    });
}

void GameManager::NotifyEnemyDefeated() {
    if (phaseManager) phaseManager->EnemyDefeated();
}

// ---- Scene flow -------------------------------------------------------------

void GameManager::ReturnToMenu() {
    UIAudioManager::PlayClickSound();
    AnalyticsManager::LogUI("returnToMenu", DesignEventType::Clicked);
    if (playing) {
        LeaderboardManager::ReportDistance(meters);
        LeaderboardManager::ReportScore(score);
        RunStats::RunLeft(static_cast<std::int64_t>(meters));
        RunReplay::Leave(RunResultNow());
    }
    EconomyManager::Save();
    playing = false;
    OnEndGame.Raise();
    LoadMenu();
}

// Reloads the active scene; the manager created with it then loads the menu scene on top.
void GameManager::LoadMenu() { LoadLevel(SceneManager::GetActiveScene().buildIndex()); }

void GameManager::LoadLevel(int level) {
    ScreenFadeController* fade = ScreenFadeController::Instance;
    if (!fade) {
        SceneManager::LoadScene(level);
        return;
    }
    // The scene changes inside the fade's callback, which also tells the fade whether the load
    // gave a scene.
    fade->FadeOutForLoad([level] { return SceneManager::LoadScene(level) != nullptr; });
}

void GameManager::LoadLevel(const std::string& level) {
    const int index = SceneManager::GetBuildIndexByScenePath(level);
    // An unknown path returns before the fade starts, so the screen is not darkened for a load
    // that cannot happen.
    if (index < 0) return;
    ScreenFadeController* fade = ScreenFadeController::Instance;
    if (!fade) {
        SceneManager::LoadScene(level);
        return;
    }
    fade->FadeOutForLoad([level] { return SceneManager::LoadScene(level) != nullptr; });
}

Routine GameManager::LoadLevelEnum(int level) {
    Ref<ScreenFadeController> fade = screenFadeController;
    if (fade) co_await fade->FadeOut(-1);
    SceneManager::LoadScene(level);
    // The load may have destroyed the fade controller along with the old scene, so the Ref is
    // tested a second time.
    if (fade) co_await fade->FadeIn(-1);
}

void GameManager::UnloadMenu() {
    if (!MainMenuScene.empty()) SceneManager::UnloadSceneAsync(MainMenuScene);
}

// ---- Watchdog and water -----------------------------------------------------

void GameManager::UpdateGFXSettingsByFrameRate() {
    // Once the quality has been overridden, the watchdog no longer judges it.
    if (OptionsManager::hasOverrideGFX) return;
    // While the scene can still be drawn smaller, that spares slow frames first.
    if (avgFramerate < LOW_FRAME_RATE && !SceneScale::CanLower()) {
        // Two slow checks in a row are needed: slow, fine, slow, slow counts 1, 0, 1, 2 and lowers
        // the quality at the last. A slow check while the scene can still be drawn smaller counts
        // as a fine one.
        ++badFPSCount;
    } else if (--badFPSCount <= 0) {
        badFPSCount = 0;
        return;
    }
    if (badFPSCount >= 2) {
        OptionsManager::OverrideToLowGFX();
        AnalyticsManager::LogDesign("badFPSLoweringGFX", avgFramerate);
        Log::Info("FPS <" + std::to_string(static_cast<int>(avgFramerate)) + "> is bad, lowering quality");
    }
}

void GameManager::OnLateUpdate() {
    UpdateWater();
    // Comes after the frame's updates, when the input has been read, so the recorded frame and its
    // state hash match what was played.
    RunReplay::EndFrame(runEnded_, RunResultNow());
    runEnded_ = false;
}

void GameManager::UpdateWater() {
    const float n = GetNormalizedSpeed();
    const float dt = Time::deltaTime;
    // Eases towards the base speed when idle and the base plus about 0.67 at full speed. At 30
    // frames a second each step closes about 27% of the gap; the clamp below holds the result in
    // range when a long frame overshoots.
    currentWaterSpeed += (n / 1.5f + WATER_BASE_SPEED - currentWaterSpeed) * (dt * 8);
    currentWaterSpeed = std::clamp(currentWaterSpeed, 0.0f, maxWaterSpeed);
    waterOffset += currentWaterSpeed * dt;
    // Both qualities scroll by the same running offset, so switching between them during play does
    // not make the sea jump.
    if (OptionsManager::prevGFXQuality >= 1)
        Shader::SetGlobalFloat("_WaterOffsetY", waterOffset);
    else if (lowQualityWater)
        lowQualityWater->material().mainTextureOffset = {0, waterOffset};
}

}  // namespace wl
