#pragma once
// The run controller: the class-wide run values (speed, spawn rate, distance,
// score), the run lifecycle with one continue per run, the scene flow with the
// menu loaded on top of "Main", the play-field bounds, the frame-rate watchdog
// and the water scroll.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/math/Vector.h"
#include "game/replay/RunRecord.h"
#include "game/run/ScreenEdges.h"

namespace wl {

class CurrencyText;
class MeshRenderer;
class PhaseManager;
class RewardedAd;
class ScreenFadeController;

class GameManager : public Component {
public:
    // Speed and scoring model.
    static constexpr float METER_MODIFIER = 0.15f;
    static constexpr float WATER_BASE_SPEED = 0.5f;
    static inline float gameSpeed = 1;
    static inline float spawnRate = 1;
    static inline float baseGameSpeed = 0;
    static inline float gameSpeedBoost = 3.75f;
    static inline float _maxGameSpeed = 0;
    static inline float _gameSpeedIncreasePerSecond = 0;
    static inline float baseSpawnRate = 0;
    static inline float _maxSpawnRate = 0;
    static inline float _spawnRateIncreasePerSecond = 0;
    static inline float lastTouchTime = 0;
    static inline float meters = 0;
    static inline std::int32_t score = 0;
    static inline std::int32_t coinsThisRun = 0;
    static inline std::int32_t storedScore = 0;
    static inline std::int64_t storedMeters = 0;

    // Lifecycle.
    static inline GameManager* Instance = nullptr;
    static inline Event<> OnStartGame;
    static inline Event<> OnEndGame;
    static inline Event<> OnUpdateGameSpeed;
    static inline std::int32_t mainMenuLoadedCount = 0;
    static inline ScreenEdges screenEdges{};

    // Tuning, set in the scene.
    float maxGameSpeed = 0;
    float gameSpeedIncreasePerSecond = 0;
    float maxSpawnRate = 0;
    float spawnRateIncreasePerSecond = 0;
    std::string MainMenuScene;
    const Template* playerTemplate = nullptr;

    // Run state and what the scene-loaded step finds.
    bool playing = false;
    bool usedContinue = false;
    Ref<Transform> playerSpawn;
    Ref<SceneObject> backToMenuButton;
    Ref<Transform> backButtonTransform;
    Ref<SceneObject> losePanel;
    Ref<SceneObject> continuePanel;
    Ref<RewardedAd> continueRewardedAd;
    Ref<PhaseManager> phaseManager;
    Ref<ScreenFadeController> screenFadeController;

    // Watchdog and water.
    float currentWaterSpeed = 1;
    float maxWaterSpeed = 2;
    float waterOffset = 0;
    Ref<MeshRenderer> lowQualityWater;  // the renderer whose material scrolls at low quality
    int badFPSCount = 0;
    float fpsTimer = 0;
    float avgFramerate = 0;
    float refresh = 3;

    static void UpdateGameSpeed(bool touchingScreen);
    static void UpdateBaseGameSpeed(float enemySpeed, float spawnRate);
    static float GetNormalizedSpeed();
    static float GetMaxSpeed() { return _maxGameSpeed; }
    static void CalculateScore();
    // Whole meters plus the weighted coins: the score a run with these figures ends with.
    static std::int32_t ScoreOf(float meters, std::int32_t coins);
    static int GetScore() { return score; }
    // What the run under way (or the one just over) has come to, as its record claims it.
    static RunResult RunResultNow();
    static void ResetScore();
    // The bounds of the portrait field in the middle of the main camera's view.
    static void UpdateScreenEdges();
    static Vector2 ViewportToPlanePoint(const Vector3& point);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnApplicationQuit() override;

    // Starts the first run from the menu, or (ResetGame) another after a tally:
    // either begins at the next frame's update.
    void FirstStart();
    void StartGame();
    void SpawnPlayer();
    void Lose();
    void RewardCompleteContinue(SceneObject* popup);
    void DeclineRewardContinue(SceneObject* popup);
    void GameOver();
    void ResetGame();
    void ReturnToMenu();
    void LoadMenu();
    void LoadLevel(int level);
    void LoadLevel(const std::string& level);
    Routine LoadLevelEnum(int level);
    void UnloadMenu();
    static void ClearCloseEnemies();
    // Sinks one hazard and removes it once it is under the water.
    static void SinkAway(SceneObject& enemy);
    void NotifyEnemyDefeated();

    void UpdateGFXSettingsByFrameRate();
    void UpdateWater();

    WL_STATICS_RESET(GameManager);

private:
    enum class RunStart { None, First, Again };
    void BeginRun();
    void BeginFirstRun();
    // The continue granted: the run goes on (at a frame's update, as a start).
    void Resume();
    RunStart startRequested_ = RunStart::None;
    bool continueRequested_ = false;
    bool runEnded_ = false;
    void OnLevelFinishedLoading(Scene scene, LoadSceneMode mode);
    void TweenLosePanelOut();
    void TweenLosePanelIn();
    static constexpr Vector2 ZEN_BACK_BUTTON_OFFSET{100, -100};
    static constexpr float ZEN_BACK_BUTTON_ALPHA = 0.7f;
    void MoveBackButton(bool tucked);
    // The wallet balances on screen: counting texts bound to a currency.
    static std::vector<CurrencyText*> CurrencyDisplays();
    // The currency display a wallet's text counts on (the text itself without one).
    static Transform& WalletOf(CurrencyText& text);
    // Where the layout put the back button, taken before zen mode first moves it.
    std::optional<Vector2> backButtonHome_;
    bool destroyedAsDuplicate_ = false;
    // The bounds follow the camera when the window changes shape: worked out
    // again whenever its aspect differs from the one they were worked out at.
    void FollowCamera();
    float edgesAspect_ = 0;
};

}  // namespace wl
