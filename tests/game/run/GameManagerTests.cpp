/*
 * Drives the run controller through frames of a headless game and checks what it leaves in its
 * fields: speed and distance, score, continue and game over, the frame rate watchdog, the water
 * and the phases. MakeController puts a controller in the scene, a few frames let it start, and
 * FirstStart then asks for a run that begins in the next frame. Much of the state is static and
 * shared between managers, so tests set what they rely on before they act. Several write a field
 * such as meters or avgFramerate directly, to reach a state without playing up to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneScale.h"
#include "engine/render/Shader.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CurrencyText.h"
#include "kit/economy/CurrencyDisplay.h"
#include "engine/ui/Canvas.h"
#include "game/economy/UpgradeManager.h"
#include "game/run/PhaseManager.h"
#include "game/run/RunStats.h"
#include "game/run/WaterQuality.h"
#include "game/services/LeaderboardManager.h"
#include "game/ui/OptionsManager.h"
#include "game/ui/GroupAlpha.h"
#include "tests/game/RunFixture.h"

namespace wl::test {
namespace {

class SpeedModel : public RunFixture {};

TEST_F(SpeedModel, FingerOffJumpsByTheBoostThenRisesLinearlyToTheCap) {
    GameManager& gm = MakeController(/*maxSpeed=*/12, /*increase=*/2);
    StepFrames(2);
    gm.FirstStart();
    StepFrames(1);  // the controller copies its tuning during play
    GameManager::UpdateGameSpeed(true);  // the finger lifts after this frame's touch
    // The call with the finger down put lastTouchTime at this very frame, so the time since the
    // touch is 0 and only the fixed boost of 3.75 shows.
    GameManager::UpdateGameSpeed(false);
    EXPECT_FLOAT_EQ(GameManager::gameSpeed, BASE_SPEED + 3.75f);
    EXPECT_FLOAT_EQ(GameManager::spawnRate, BASE_RATE) << "the boost is the speed's only";

    StepSeconds(0.5f);
    GameManager::UpdateGameSpeed(false);
    const float t = Time::time - GameManager::lastTouchTime;
    EXPECT_NEAR(GameManager::gameSpeed, BASE_SPEED + 3.75f + 2 * t, 1e-4f);
    EXPECT_NEAR(GameManager::spawnRate, BASE_RATE + 0.5f * t, 1e-4f);
    EXPECT_GT(t, 0.4f);

    StepSeconds(4);  // long enough for both: the spawn rate would reach 3.25
    GameManager::UpdateGameSpeed(false);
    // About 4.5 s after the touch the speed would be the base plus 3.75 + 2 * 4.5 = 12.75, so the
    // cap of 12 is what holds it.
    EXPECT_FLOAT_EQ(GameManager::gameSpeed, 12);
    EXPECT_FLOAT_EQ(GameManager::spawnRate, 3) << "capped at maxSpawnRate";
    EXPECT_FLOAT_EQ(GameManager::GetNormalizedSpeed(), 1);
}

TEST_F(SpeedModel, FingerDownEasesTowardsTheBaseByTwiceTheFrameTime) {
    GameManager& gm = MakeController();
    StepFrames(2);
    gm.FirstStart();
    StepFrames(1);
    GameManager::gameSpeed = 16;
    GameManager::UpdateGameSpeed(true);
    // A frame closes 2 * deltaTime of the gap to the base: at 1/60 s that is a thirtieth of it, so
    // the speed eases down instead of dropping at once.
    EXPECT_NEAR(GameManager::gameSpeed, 16 + (BASE_SPEED - 16) * 2 * Time::deltaTime, 1e-4f);
    EXPECT_FLOAT_EQ(GameManager::lastTouchTime, Time::time);
}

TEST_F(SpeedModel, ZenModeNeverBoosts) {
    OptionsManager::zenMode = true;
    GameManager& gm = MakeController();
    StepFrames(2);
    gm.FirstStart();
    for (int i = 0; i < 120; ++i) {
        // Zen mode treats a lifted finger as one held down: the touch time moves along with the
        // clock, so no time builds up for the speed to rise by.
        GameManager::UpdateGameSpeed(false);
        EXPECT_LE(GameManager::gameSpeed, BASE_SPEED + 1e-3f);
        EXPECT_FLOAT_EQ(GameManager::lastTouchTime, Time::time);
        StepFrames(1);
    }
}

// There is no FirstStart here, so the speed of 15 set by hand must not count: outside a run the
// function gives 0 even with gameSpeed above it.
TEST_F(SpeedModel, NormalizedSpeedIsZeroOutsideRuns) {
    MakeController();
    StepFrames(2);
    GameManager::gameSpeed = 15;
    EXPECT_EQ(GameManager::GetNormalizedSpeed(), 0);
}

TEST_F(SpeedModel, ARunGoesAPointFifteenthOfAMeterASecondForEachUnitOfSpeed) {
    GameManager& gm = MakeController();
    StepFrames(2);
    gm.FirstStart();
    StepFrames(1);  // the run begins
    GameManager::meters = 0;
    for (int i = 0; i < 120; ++i) {
        GameManager::gameSpeed = 10;
        StepFrames(1);
    }
    EXPECT_NEAR(GameManager::meters, 10 * 0.15f * 120 * step(), 1e-3f);
}

// A fresh run's counters: score, coins and distance cleared, and the
// difficulty phases started again from the first.
TEST_F(SpeedModel, ResetScoreClearsTheCountersAndRestartsThePhases) {
    GameManager& gm = MakeController();
    StepFrames(2);
    PhaseManager& phases = *gm.phaseManager;
    phases.enemiesPerPhaseCurve = AnimationCurve::Constant(0, 1, 3);
    // At 420 m this curve gives 5 + 10 * 420 / 1000 = 9.2, at 0 m it gives 5. The last check below
    // rests on that difference: ResetScore starts the phase while the old distance still stands
    // and clears the distance afterwards.
    phases.enemySpeedCuve = AnimationCurve::Linear(0, 5, 1000, 15);
    phases.currentPhase = 7;
    phases.nEnemiesLeftThisPhase = 0;
    GameManager::meters = 420;
    GameManager::score = 460;
    GameManager::coinsThisRun = 20;
    GameManager::ResetScore();
    EXPECT_EQ(GameManager::meters, 0);
    EXPECT_EQ(GameManager::score, 0);
    EXPECT_EQ(GameManager::coinsThisRun, 0);
    EXPECT_EQ(phases.currentPhase, 0) << "the first phase again";
    EXPECT_EQ(phases.nEnemiesLeftThisPhase, 3);
    EXPECT_NEAR(GameManager::baseGameSpeed, 9.2f, 1e-4f) << "taken at the distance before it was cleared";
}

TEST_F(SpeedModel, TheTopAndBottomBoundsReachTenBeyondTheVisibleField) {
    MakeController();
    StepFrames(1);
    const Camera& cam = *Camera::main();
    // The camera looks along +z at the water 30 units away.
    const float halfHeight = 30 * std::tan(cam.fieldOfView * 0.5f * 3.14159265f / 180);
    // With a field of view of 60 degrees half the height would be 30 * tan(30 degrees) = 17.3, and
    // the bounds 27.3 and -27.3.
    EXPECT_NEAR(GameManager::screenEdges.maxY, halfHeight + 10, 1e-3f);
    EXPECT_NEAR(GameManager::screenEdges.minY, -halfHeight - 10, 1e-3f);
}

TEST(Score, WholeMetersPlusTwiceTheCoins) {
    struct Case { float meters; int coins; int score; };
    // The fraction of a meter is cut off before the coins are added: 123.9 m and 7 coins give 123
    // + 14 = 137, and 99.99 m counts as 99.
    for (const Case& c : {Case{123.9f, 7, 137}, Case{99.99f, 0, 99}, Case{0, 3, 6}}) {
        GameManager::meters = c.meters;
        GameManager::coinsThisRun = c.coins;
        GameManager::CalculateScore();
        EXPECT_EQ(GameManager::score, c.score) << c.meters << " m, " << c.coins << " coins";
    }
    // This test has no fixture, so it clears the static counters itself to keep them from the
    // tests that run after it.
    Statics::ResetAll();
}

class Lifecycle : public RunFixture {
protected:
    // Marks the object as a hazard by its tag, and gives it no collider. Only the height varies,
    // because it decides what becomes of a hazard at a continue or a new run: the tests use
    // heights on both sides of y 40.
    SceneObject& Hazard(float y) {
        SceneObject& o = SceneObject::Create("Rock (Clone)");
        o.tag = "Enemy";
        o.transform().SetPosition({0, y, 0});
        return o;
    }
    int starts = 0, ends = 0;
    // Call it before FirstStart, or the first start goes uncounted. The delegates hold this
    // fixture's address, so they must not be called once it is gone. A continue raises the start
    // event as well, so starts reaches 2 within one run.
    void CountEvents() {
        GameManager::OnStartGame.Add(Delegate<>::FromCallable([this] { ++starts; }));
        GameManager::OnEndGame.Add(Delegate<>::FromCallable([this] { ++ends; }));
    }
};

// Walks one run from its start through the continue to the game over, then into a second run, so
// each stage is checked against what the one before left. The 4 coins set early must survive the
// continue and come back as 8 points in the final score.
TEST_F(Lifecycle, FirstLossContinuesSecondEndsTheRun) {
    GameManager& gm = MakeController();
    CountEvents();
    int recomputes = 0;
    auto upgrades = UpgradeManager::OnUpdateUpgrades.Connect([&] { ++recomputes; });
    StepFrames(2);
    gm.FirstStart();
    EXPECT_FALSE(gm.playing) << "the run begins at the next frame";
    StepFrames(1);
    EXPECT_TRUE(gm.playing);
    EXPECT_EQ(boatsMade, 1);
    StepSeconds(10);
    GameManager::coinsThisRun = 4;
    const float metersBefore = GameManager::meters;
    EXPECT_GT(metersBefore, 0);

    Ref<SceneObject> near = &Hazard(10);
    Ref<SceneObject> far = &Hazard(45);
    gm.Lose();
    StepFrames(1);
    EXPECT_TRUE(gm.playing) << "the first loss continues at the next frame";
    EXPECT_TRUE(gm.usedContinue);
    EXPECT_EQ(boatsMade, 2);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_GE(GameManager::meters, metersBefore) << "the distance is kept";
    EXPECT_LT(GameManager::meters, metersBefore + 1);
    EXPECT_EQ(GameManager::coinsThisRun, 4);
    EXPECT_EQ(recomputes, 0);
    StepSeconds(0.6f);
    EXPECT_FALSE(near) << "hazards below y 40 sink away";
    EXPECT_TRUE(far);

    StepSeconds(5);
    const float meters = GameManager::meters;
    gm.Lose();
    EXPECT_FALSE(gm.playing);
    EXPECT_EQ(boatsMade, 2);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(GameManager::score, static_cast<int>(std::floor(meters)) + 8);
    EXPECT_EQ(GameManager::storedScore, GameManager::score);
    EXPECT_EQ(GameManager::storedMeters, static_cast<std::int64_t>(meters));
    EXPECT_EQ(LeaderboardManager::lastReportedScore, GameManager::score);
    EXPECT_EQ(RunStats::totals.continues, 1);
    EXPECT_EQ(RunStats::totals.gameovers, 1);
    EXPECT_EQ(recomputes, 1) << "the game over recomputes the upgrade levels";

    // Play again: the hazards near the boat sink away as a picture, out of
    // play at once; those further up are gone at once.
    Ref<SceneObject> sinking = &Hazard(12);
    // Hazard adds no collider, so without this one the loop over the colliders below would pass
    // without checking a thing.
    sinking->AddComponent<BoxCollider>();
    Ref<SceneObject> ahead = &Hazard(50);
    gm.ResetGame();
    StepFrames(1);
    EXPECT_TRUE(gm.playing);
    EXPECT_FALSE(ahead) << "nothing of the last run waits up the water";
    ASSERT_TRUE(sinking) << "a near hazard sinks rather than vanishing";
    EXPECT_FALSE(sinking->CompareTag("Enemy")) << "a sinking hazard is out of play";
    for (Collider* c : sinking->GetComponentsInChildren<Collider>(true)) EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(gm.usedContinue);
    EXPECT_LT(GameManager::meters, 0.1f) << "counted from 0 again";
    EXPECT_EQ(GameManager::coinsThisRun, 0);
    EXPECT_EQ(GameManager::score, 0);
    StepSeconds(0.6f);
    EXPECT_FALSE(sinking) << "and is gone once under the water";
    EXPECT_EQ(RunStats::totals.runs, 2);
}

TEST_F(Lifecycle, TheLosePanelOpensAgainAtTheNextGameOver) {
    GameManager& gm = MakeController();
    SceneObject& panel = SceneObject::Create("Lose Panel");
    auto& fade = panel.AddComponent<GroupAlpha>();
    std::vector<Transform*> parts;
    for (int i = 0; i < 5; ++i) parts.push_back(&SceneObject::Create("Part", &panel.transform()).transform());
    gm.losePanel = &panel;
    StepFrames(2);
    // The second round opens a panel that has been open before, so the opening has to reach full
    // fade and full scale from what the first round left, not just from how the scene was built.
    for (int game = 0; game < 2; ++game) {
        if (game == 0) gm.FirstStart(); else gm.ResetGame();
        gm.usedContinue = true;  // straight to the game over
        gm.Lose();
        StepSeconds(2.2f);
        EXPECT_FLOAT_EQ(fade.alpha, 1) << "game " << game;
        for (Transform* p : parts) EXPECT_FLOAT_EQ(p->localScale().x, 1) << "game " << game;
    }
}

TEST_F(Lifecycle, ZenModeTucksTheWalletsAndTheBackButtonAwayDuringARun) {
    OptionsManager::zenMode = true;
    GameManager& gm = MakeController();
    // A counting text on a currency display is a wallet.
    auto& display = economy::CurrencyDisplay::Build(Canvas::Create("Wallets").rectTransform(), "coins", "coin");
    auto& wallet = display.sceneObject().AddComponent<CurrencyText>();
    auto& result = SceneObject::Create("Run Coins").AddComponent<CurrencyText>();
    SceneObject& back = SceneObject::Create("Back");
    auto& picture = back.AddComponent<Image>();
    gm.backToMenuButton = &back;
    gm.backButtonTransform = &back.transform();
    StepSeconds(1.5f);  // the wallets' opening count and its pulse are over
    gm.FirstStart();
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(wallet.transform().localScale().y, 0);
    EXPECT_FLOAT_EQ(result.transform().localScale().y, 1) << "only texts bound to a currency are wallets";
    EXPECT_EQ(RectTransform::Of(back).anchoredPosition(), Vector2(100, -100));
    EXPECT_NEAR(picture.alpha(), 0.7f, 1e-5f);

    // Switched off on purpose: the end of the run must switch the wallet on again as well as bring
    // its scale back.
    wallet.sceneObject().SetActive(false);
    gm.usedContinue = true;  // the game over, not the continue that starts the run again
    gm.Lose();
    StepSeconds(1.2f);
    EXPECT_TRUE(wallet.sceneObject().activeSelf());
    EXPECT_FLOAT_EQ(wallet.transform().localScale().y, 1);
    EXPECT_EQ(RectTransform::Of(back).anchoredPosition(), Vector2(0, 0)) << "back where the layout put it";
    EXPECT_FLOAT_EQ(picture.alpha(), 1);
}

TEST_F(Lifecycle, ReturningToTheMenuMidRunEndsOnceAndReportsAScoreOfZero) {
    GameManager& gm = MakeController();
    CountEvents();
    StepFrames(2);
    gm.FirstStart();
    StepSeconds(4);
    gm.ReturnToMenu();
    EXPECT_FALSE(gm.playing);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(*LeaderboardManager::lastReportedDistance, GameManager::meters);
    EXPECT_EQ(LeaderboardManager::lastReportedScore, 0);
}

TEST_F(Lifecycle, ASecondControllerRemovesItself) {
    GameManager& first = MakeController();
    GameManager& second = MakeController();
    EXPECT_EQ(GameManager::Instance, &first);
    // No frame has passed, so the second object is only marked for destruction and its reference
    // can still be read. Instance stays with the controller that came first.
    EXPECT_TRUE(second.sceneObject().destroying());
}

class Watchdog : public RunFixture {};

TEST_F(Watchdog, TwoNetMeasurementsBelowTwentyLowerTheQualityOnce) {
    GameManager& gm = MakeController();
    StepFrames(1);
    struct Case { std::vector<float> fps; std::vector<int> counts; };
    // A measurement below 20 adds one to the count, a better one takes one off, down to 0. In the
    // first case 15, 25, 15, 15 counts 1, 0, 1, 2, and the quality drops at 2.
    const Case cases[] = {
        {{15, 25, 15, 15}, {1, 0, 1, 2}},
        {{19, 20, 19, 20}, {1, 0, 1, 0}},  // exactly 20 is good
        {{20, 21, 19}, {0, 0, 1}},         // good ones never count below 0
    };
    for (const Case& c : cases) {
        // A quality lowered in one case stays on record and would stop the watchdog in the next,
        // so the settings and the count start afresh.
        Prefs::DeleteAll();
        OptionsManager::hasOverrideGFX = false;
        OptionsManager::prevGFXQuality = 1;
        gm.badFPSCount = 0;
        for (std::size_t i = 0; i < c.fps.size(); ++i) {
            gm.avgFramerate = c.fps[i];
            gm.UpdateGFXSettingsByFrameRate();
            EXPECT_EQ(gm.badFPSCount, c.counts[i]) << c.fps[i] << " fps, measurement " << i;
            EXPECT_EQ(OptionsManager::prevGFXQuality, c.counts[i] >= 2 ? 0 : 1) << "measurement " << i;
        }
        const bool lowered = c.counts.back() >= 2;
        EXPECT_EQ(OptionsManager::hasOverrideGFX, lowered);
        if (!lowered) continue;
        gm.avgFramerate = 10;  // a quality on record stops the watchdog
        gm.UpdateGFXSettingsByFrameRate();
        EXPECT_EQ(gm.badFPSCount, 2);
    }
}

TEST_F(Watchdog, SlowFramesAreLeftToTheSceneScaleUntilItIsAtItsFloor) {
    GameManager& gm = MakeController();
    StepFrames(1);
    OptionsManager::prevGFXQuality = 1;
    SceneScale::SetActive(true);
    // Two slow measurements would lower the quality by themselves; three leave the count at 0
    // because the scene scale still has room.
    for (int i = 0; i < 3; ++i) {
        gm.avgFramerate = 10;
        gm.UpdateGFXSettingsByFrameRate();
    }
    EXPECT_EQ(gm.badFPSCount, 0) << "the scene can still be drawn smaller";
    EXPECT_EQ(OptionsManager::prevGFXQuality, 1);
    while (SceneScale::CanLower()) SceneScale::AddFrame(1000, 33);
    for (int i = 0; i < 2; ++i) {
        gm.avgFramerate = 10;
        gm.UpdateGFXSettingsByFrameRate();
    }
    EXPECT_EQ(gm.badFPSCount, 2);
    EXPECT_EQ(OptionsManager::prevGFXQuality, 0) << "at the floor the quality goes down";
    SceneScale::SetActive(false);
}

TEST_F(Watchdog, MeasuresTheFrameRateEveryThreeSeconds) {
    GameManager& gm = MakeController();
    OptionsManager::hasOverrideGFX = true;  // measuring, but leaving the quality alone
    struct Window { float seconds; bool measured; };
    // The windows end at 2.9, 3.1, 5.8 and 6.2 s, so a measurement is due in the second and the
    // fourth, as the clock passes 3 and 6 s.
    for (const Window& w : {Window{2.9f, false}, Window{0.2f, true}, Window{2.7f, false}, Window{0.4f, true}}) {
        StepSeconds(w.seconds);
        EXPECT_EQ(gm.avgFramerate > 0, w.measured) << "at " << Time::time << " s";
        gm.avgFramerate = 0;
    }
}

TEST_F(Watchdog, WaterSettlesAtItsBaseSpeedOutsideRunsAndNeverExceedsTwo) {
    GameManager& gm = MakeController();
    OptionsManager::prevGFXQuality = 1;
    StepSeconds(3);
    EXPECT_NEAR(gm.currentWaterSpeed, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_WaterOffsetY"), gm.waterOffset);

    gm.FirstStart();
    for (int i = 0; i < 180; ++i) {
        GameManager::gameSpeed = GameManager::_maxGameSpeed;  // held at the cap: n = 1
        StepFrames(1);
    }
    EXPECT_NEAR(gm.currentWaterSpeed, 0.5f + 1 / 1.5f, 1e-2f);
    gm.maxWaterSpeed = 2;
    GameManager::gameSpeed = 1000;
    StepFrames(30);
    EXPECT_LE(gm.currentWaterSpeed, 2.0f);
}

// The water starts at its base speed of 0.5 and eases towards its target
// by eight times the frame time each frame, scrolling by what it reached.
TEST_F(Watchdog, TheWaterStartsAtItsBaseSpeedAndEasesByEightFrameTimes) {
    GameManager& gm = MakeController();
    OptionsManager::prevGFXQuality = 1;
    StepFrames(1);
    EXPECT_FLOAT_EQ(gm.currentWaterSpeed, 0.5f) << "the base speed from the first frame";
    const float dt = step();
    for (float from : {2.0f, 0.0f}) {
        gm.currentWaterSpeed = from;
        const float offset = gm.waterOffset;
        StepFrames(1);
        // With dt at 1/60 a start at 2 gives 2 - 1.5 * 8 / 60 = 1.8, and a start at 0 gives 0.067,
        // so the easing is tested from above and below. The offset check uses the eased speed: the
        // water eases first and scrolls after.
        const float eased = from + (0.5f - from) * dt * 8;
        EXPECT_NEAR(gm.currentWaterSpeed, eased, 1e-5f) << from;
        EXPECT_NEAR(gm.waterOffset - offset, eased * dt, 1e-5f) << from;
    }
}

TEST_F(Watchdog, AtLowQualityTheSimpleWaterScrollsInsteadOfTheShaderValue) {
    SceneObject& simple = SceneObject::Create("Water Simple");
    auto& renderer = simple.AddComponent<MeshRenderer>();
    auto& water = SceneObject::Create("Water Quality").AddComponent<WaterQuality>();
    water.lowQuality = &simple;
    GameManager& gm = MakeController();
    StepFrames(1);
    // Going back to 0 at the end matters: both waters draw on the one waterOffset, which ran on at
    // quality 1, so the simple water must jump to the shared offset instead of going on from its
    // own last value.
    for (int quality : {0, 1, 0}) {
        OptionsManager::prevGFXQuality = quality;
        const float shaderBefore = Shader::GetGlobalFloat("_WaterOffsetY");
        const float textureBefore = renderer.material().mainTextureOffset.y;
        StepSeconds(0.5f);
        ASSERT_GT(gm.waterOffset, textureBefore);
        if (quality == 0) {
            EXPECT_EQ(renderer.material().mainTextureOffset, Vector2(0, gm.waterOffset));
            EXPECT_EQ(Shader::GetGlobalFloat("_WaterOffsetY"), shaderBefore) << "the shader value is left alone";
        } else {
            EXPECT_EQ(Shader::GetGlobalFloat("_WaterOffsetY"), gm.waterOffset);
            EXPECT_EQ(renderer.material().mainTextureOffset.y, textureBefore) << "the simple water is left alone";
        }
    }
}

class Phases : public RunFixture {};

TEST_F(Phases, EachDefeatedHazardCountsDownAndTheLastOfAPhaseStartsTheNext) {
    GameManager& gm = MakeController();
    auto& phases = *gm.phaseManager;
    phases.enemiesPerPhaseCurve = AnimationCurve::Constant(0, 1, 3);
    phases.enemySpeedCuve = AnimationCurve::Linear(0, 5, 100, 10);
    GameManager::meters = 0;
    // A phase takes its values when it starts, so the new curves count only from this call: 3
    // hazards, and a speed of 5 at 0 m.
    phases.NextPhase();
    GameManager::meters = 100;  // further on: the next phase is faster
    for (int left : {2, 1}) {
        phases.EnemyDefeated();
        EXPECT_EQ(phases.nEnemiesLeftThisPhase, left);
        EXPECT_FLOAT_EQ(PhaseManager::info.enemySpeed, 5) << "still the phase of 0 m";
    }
    // The third defeat uses up the phase, and the next one reads the curve at 100 m, which raises
    // both speeds to 10.
    phases.EnemyDefeated();
    EXPECT_EQ(phases.nEnemiesLeftThisPhase, 3) << "a new phase of 3";
    EXPECT_FLOAT_EQ(PhaseManager::info.enemySpeed, 10);
    EXPECT_FLOAT_EQ(GameManager::baseGameSpeed, 10);
    gm.NotifyEnemyDefeated();
    EXPECT_EQ(phases.nEnemiesLeftThisPhase, 2) << "the controller forwards defeats";
}

TEST_F(Phases, HazardsPerPhaseTruncateAndDistanceBeyondTheLastKeyHolds) {
    GameManager& gm = MakeController();
    auto& phases = *gm.phaseManager;
    struct Case { float value; int expected; };
    // Truncation goes towards zero: 3.9 gives 3, and -0.5 gives 0 where rounding down would give
    // -1.
    for (const Case& c : {Case{3.9f, 3}, Case{-0.5f, 0}}) {
        phases.enemiesPerPhaseCurve = AnimationCurve::Constant(0, 1, c.value);
        phases.NextPhase();
        EXPECT_EQ(PhaseManager::info.enemiesThisPhase, c.expected);
    }
    phases.enemySpeedCuve = AnimationCurve::Linear(0, 5, 100, 10);
    // The last key is at 100 m. Carrying the line on to 5000 m would give 5 + 5 * 50 = 255, but
    // the curve holds its last value of 10.
    GameManager::meters = 5000;
    phases.NextPhase();
    EXPECT_FLOAT_EQ(PhaseManager::info.enemySpeed, 10);
    EXPECT_FLOAT_EQ(GameManager::baseGameSpeed, 10);
}

}  // namespace
}  // namespace wl::test
