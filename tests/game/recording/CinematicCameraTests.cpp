// The trailer rig in the shipped game scene: the set-up it does when it is
// created, what it holds every frame, the Z parade and the X restart, and
// the `--movie` session that places it (assets/movie.json).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/GameApp.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/hazards/EnemySpawner.h"
#include "game/hazards/Pickup.h"
#include "game/player/Player.h"
#include "game/recording/CinematicCamera.h"
#include "game/recording/MovieMode.h"
#include "game/recording/MovieSettings.h"
#include "game/run/FpsCounter.h"
#include "game/run/GameManager.h"
#include "game/run/PhaseManager.h"
#include "game/scenery/Sun.h"
#include "game/services/AppConsent.h"
#include "game/ui/MainMenu.h"
#include "kit/privacy/ConsentDialog.h"
#include "tests/support/Consent.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

// Boat i of n waits the interval times 1 - (i / n) * (1 - 1 / 3.5). With four boats the last
// fraction is 3/4, so the wait ends at 0.464 and does not reach the limit of 0.286.
TEST(CinematicParade, WaitsShrinkFromTheIntervalTowardsAThreePointFifthOfIt) {
    // Four boats at 1 s: 1, 0.82, 0.64, 0.46.
    const float expected[] = {1.0f, 0.8214f, 0.6429f, 0.4643f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(CinematicCamera::ParadeWait(1, i, 4), expected[i], 1e-3f) << i;
    // The second of two boats at 2 s is halfway down: 2 * (1 - 0.5 * 0.714) = 1.286.
    EXPECT_NEAR(CinematicCamera::ParadeWait(2, 1, 2), 2 * (1 - 0.5f * (1 - 1 / 3.5f)), 1e-4f);
}

// Fixture offering two ways to a rig. Start(true) lets the movie session place its own, while
// StartRun followed by PlaceRig puts one with the test's settings into an ordinary run.
class MovieRigSession : public HeadlessGame {
protected:
    void Start(bool movie) {
        GameOptions options;
        options.movie = movie;
        const auto errors = RegisterGame(options);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(errors.empty()) << errors.front();
        StartGame(options);
    }

    // The shipped game with a run under way and no rig yet.
    void StartRun() {
        Start(false);
        ASSERT_TRUE(StepUntil([] { return MainMenu::ready && FindObjectOfType<MainMenu>(); }));
        FindObjectOfType<MainMenu>()->startButton->Press();
        // Waits for the boat as well as for `playing`, because the boat can appear some frames
        // after the run begins and the tests read it straight away.
        ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing && Player::Instance; }));
    }

    // The rig does its set-up on becoming active. It is therefore built on an inactive object and
    // switched on after the settings are in; otherwise the set-up would run with the defaults.
    // With destroyDuringPlay on, the returned reference is good only until the end of the next
    // frame.
    CinematicCamera& PlaceRig(const MovieSettings& settings) {
        SceneObject& o = SceneObject::Create("Cinematic Camera");
        o.SetActive(false);
        CinematicCamera& rig = o.AddComponent<CinematicCamera>();
        settings.ApplyTo(rig);
        o.SetActive(true);
        return rig;
    }

    // Down for one frame and up for the next, so that a following Tap of the same key counts as a
    // new press.
    void Tap(KeyCode key) {
        InputBackend::Key(key, true);
        StepFrames(1);
        InputBackend::Key(key, false);
        StepFrames(1);
    }

    // Each boat chosen from now on, with the game time it was chosen at.
    void WatchBoats() {
        PlayerTemplateManager::OnBoatChanged.Add(this, &MovieRigSession::BoatChanged);
    }
    void BoatChanged() { chosen.push_back({PlayerTemplateManager::currentKey, Time::time}); }
    // The event is static and outlives the fixture, so the handler has to go or it would point at
    // a destroyed object. This also runs in tests that never called WatchBoats.
    ~MovieRigSession() override { PlayerTemplateManager::OnBoatChanged.Remove(this, &MovieRigSession::BoatChanged); }

    struct Choice {
        std::string key;
        float time;
    };
    std::vector<Choice> chosen;
};

TEST_F(MovieRigSession, TheMovieSessionStartsARunWithTheRigHoldingTheFieldSpeedBoatAndWater) {
    // The frame-rate readout belongs to development builds, so its absence is worth checking only
    // in one.
    Application::isDevelopmentBuild = true;
    Start(true);
    ASSERT_TRUE(StepUntil([] { return FindObjectOfType<CinematicCamera>() != nullptr; }));
    ASSERT_TRUE(GameManager::Instance && GameManager::Instance->playing);
    const CinematicCamera& rig = *FindObjectOfType<CinematicCamera>();
    EXPECT_FALSE(rig.destroyDuringPlay) << "assets/movie.json keeps the rig for the whole recording";
    EXPECT_EQ(rig.boats.size(), 6u);
    EXPECT_NE(FindObjectOfType<MovieMode>(), nullptr);
    EXPECT_EQ(SceneObject::Find("Dev Readout"), nullptr) << "no frame-rate readout in the shot";
    // Long enough for the run to undo a value set just once; what is read below must have been
    // held frame after frame.
    StepSeconds(6);

    const ScreenEdges e = GameManager::screenEdges;
    EXPECT_EQ(e.maxY, 90);
    EXPECT_EQ(e.minY, -40);
    EXPECT_EQ(e.maxX, 15);
    EXPECT_EQ(e.minX, -15);
    EXPECT_EQ(SceneObject::FindWithTag("BackToMenuButton"), nullptr) << "the way back to the menu is hidden";
    ASSERT_NE(Player::Instance, nullptr);
    EXPECT_EQ(Player::Instance->speed, CinematicCamera::DRIVE_SPEED);
    EXPECT_EQ(Player::Instance->killLayers.value, 0u) << "the boat drives on, whatever it meets";
    // Every frame counts as touched, so the speed never climbs past the
    // lift-off boost over the base, however long the finger stays off.
    EXPECT_LE(GameManager::gameSpeed, GameManager::baseGameSpeed + GameManager::gameSpeedBoost + 0.05f);
    EXPECT_TRUE(FindObjectsOfType<Pickup>().empty()) << "movie mode clears the coins and gems away";
    // Shows that the run really moves, so the checks above were not made on a standing game.
    EXPECT_GT(GameManager::meters, 1.0f);
}

// A trailer films the game only: on a new data folder the consent is
// answered as the pilot answers it, without the dialog ever showing, and
// the development frame-rate readout shows in no frame.
TEST_F(MovieRigSession, TheMovieSessionFilmsNeitherTheConsentDialogNorTheFrameRateReadout) {
    Application::isDevelopmentBuild = true;
    // Without a stored answer the session starts as on a new data folder, the case in which the
    // dialog would normally be due.
    Prefs::DeleteKey(AppConsent::StorageKey);
    Start(true);
    int dialogFrames = 0, readoutFrames = 0;
    // The condition is evaluated as the frames go by, so it doubles as a per-frame probe up to the
    // moment the rig appears. The `opened` count below adds any dialog that opened and closed
    // between two probes.
    ASSERT_TRUE(StepUntil([&] {
        if (privacy::ConsentDialog::open > 0) ++dialogFrames;
        if (FindObjectOfType<FpsCounter>()) ++readoutFrames;
        return FindObjectOfType<CinematicCamera>() != nullptr;
    }));
    EXPECT_EQ(dialogFrames, 0);
    EXPECT_EQ(privacy::ConsentDialog::opened, 0);
    EXPECT_EQ(readoutFrames, 0);
    EXPECT_EQ(AppConsent::current, AllGranted()) << "answered as the pilot answers";
    EXPECT_TRUE(Prefs::HasKey(AppConsent::StorageKey));
}

TEST_F(MovieRigSession, ZParadesTheBoatsWithShrinkingWaitsAndXRestartsTheDistanceAndPhases) {
    StartRun();
    MovieSettings s;
    // By default the rig removes itself after its first frame, and then neither Z nor X would act.
    s.destroyDuringPlay = false;
    s.boats = {"canoe", "rowboat", "sailboat", "motorboat"};
    PlaceRig(s);
    // Also builds up distance, so that the restart by X has something to reset.
    StepSeconds(3);
    WatchBoats();
    // Pressed by hand instead of through Tap, so that the time can be taken in the very frame that
    // sees the key go down.
    InputBackend::Key(KeyCode::Z, true);
    StepFrames(1);
    const float pressed = Time::time;
    InputBackend::Key(KeyCode::Z, false);
    // The four waits add up to 2.92 s, so the parade is over by then, and the size check would
    // also catch a fifth choice.
    StepSeconds(4);
    ASSERT_EQ(chosen.size(), 4u);
    // No interval is set above, so these figures rest on the default of 1 second. The first wait
    // counts from the key press: the first boat comes after a full second, not at once.
    const float waits[] = {1.0f, 0.82f, 0.64f, 0.46f};
    float before = pressed;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chosen[i].key, s.boats[i]);
        // A choice can fall only on a frame, hence a tolerance measured in frames.
        EXPECT_NEAR(chosen[i].time - before, waits[i], 1.5f * step()) << i;
        before = chosen[i].time;
    }
    EXPECT_EQ(PlayerTemplateManager::currentKey, "motorboat");

    // X: the distance starts again from 0, and so do the phases.
    ASSERT_GT(GameManager::meters, 2.0f);
    PhaseManager* phases = GameManager::Instance->GetComponent<PhaseManager>();
    // Forced well past the start, so that the restart is visible whatever phase the run had
    // reached.
    phases->currentPhase = 5;
    Tap(KeyCode::X);
    // Tap steps two frames, in which the run goes on, so distance and phase are held to small
    // limits and not to exactly zero.
    EXPECT_LT(GameManager::meters, 0.5f);
    EXPECT_LE(phases->currentPhase, 1);
}

// A kept rig keeps the boat's wake at its finger-down values and scrolls the
// water at its own speed, adding up from where its scroll stands.
TEST_F(MovieRigSession, AKeptRigHoldsTheQuietWakeAndScrollsTheWaterAtItsSpeed) {
    StartRun();
    MovieSettings s;
    s.destroyDuringPlay = false;
    s.waterSpeed = 5;
    CinematicCamera& rig = PlaceRig(s);
    StepFrames(1);
    const float from = rig.waterOffset;
    StepSeconds(2);
    // 5 units per second for 2 seconds adds 10 to wherever the scroll stood.
    EXPECT_NEAR(rig.waterOffset - from, 10, 0.1f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_WaterOffsetY"), rig.waterOffset);

    const Player& boat = *Player::Instance;
    ASSERT_TRUE(boat.ripples);
    ASSERT_LT(boat.minSpeedRippleRateDist, boat.speedRippleRateDist) << "the quiet wake differs from the full one";
    // No finger is down here, so without the rig the wake would grow with the speed. The values
    // are compared with the boat's own finger-down fields, which come from the shipped boat.
    EXPECT_FLOAT_EQ(boat.ripples->emission.rateOverDistance, boat.minSpeedRippleRateDist);
    EXPECT_FLOAT_EQ(boat.ripples->emission.rateOverTime, boat.minSpeedRippleRateTime);
    EXPECT_FLOAT_EQ(boat.ripples->main.startSpeed, boat.minRipplesStartSpeed);
    EXPECT_FLOAT_EQ(boat.ripples->main.startLifetime, boat.minRipplesLifetime);
}

TEST_F(MovieRigSession, ZWithNoBoatsDoesNothingAndASecondZRunsASecondParadeAlongside) {
    StartRun();
    MovieSettings s;
    s.destroyDuringPlay = false;
    CinematicCamera& rig = PlaceRig(s);
    StepFrames(2);
    WatchBoats();
    Tap(KeyCode::Z);
    // Longer than the first wait of a parade, so a choice would have shown by now.
    StepSeconds(3);
    EXPECT_TRUE(chosen.empty());

    // The list is changed on the live rig, and the next Z goes by it.
    rig.boats = {"canoe", "raft"};
    Tap(KeyCode::Z);
    StepSeconds(0.5f);
    // The first boat is due only 1 s after its key press, so none has been chosen yet. Had this
    // press restarted the parade, there would be 2 choices in all; running alongside gives 4.
    Tap(KeyCode::Z);
    StepSeconds(3);
    EXPECT_EQ(chosen.size(), 4u) << "two parades of two boats";
}

TEST_F(MovieRigSession, ARigRemovedDuringPlayStillSetsTheSceneUpButNoKeyOrOverrideActs) {
    StartRun();
    const float menuOffset = EnemySpawner::Instance->aboveScreenOffset;
    // Guards the check after PlaceRig, which would prove nothing if the offset already had the
    // rig's value.
    ASSERT_NE(menuOffset, CinematicCamera::SPAWN_ABOVE);
    MovieSettings s;  // destroyDuringPlay stays on
    // Boats and a water speed are given on purpose: they would show up below if the removed rig
    // still acted.
    s.boats = {"canoe"};
    s.sunStartRot = 20;
    s.sunSpeedModifier = 3;
    s.rippleOrthoSize = 40;
    s.waterSpeed = 5;
    // No frame is stepped before the next checks, so they prove that activation alone does the
    // set-up. The returned reference is dropped because the rig is about to go.
    PlaceRig(s);
    // The set-up happens at once.
    EXPECT_EQ(EnemySpawner::Instance->aboveScreenOffset, CinematicCamera::SPAWN_ABOVE);
    ASSERT_NE(Sun::Instance, nullptr);
    EXPECT_NEAR(Sun::Instance->transform().eulerAngles().x, 20, 0.01f);
    EXPECT_EQ(Sun::Instance->speedMult, 3);
    const Light* light = Sun::Instance->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->shadows, LightShadows::Soft);
    EXPECT_EQ(light->shadowResolution, LightShadowResolution::VeryHigh);
    EXPECT_EQ(SceneObject::Find("RippleCamera")->GetComponent<Camera>()->orthographicSize, 40);

    StepFrames(1);
    EXPECT_EQ(FindObjectOfType<CinematicCamera>(), nullptr) << "gone at the end of its first frame";
    WatchBoats();
    const float offset = Shader::GetGlobalFloat("_WaterOffsetY");
    Tap(KeyCode::Z);
    StepSeconds(2);
    EXPECT_TRUE(chosen.empty());
    EXPECT_NE(GameManager::screenEdges.maxY, CinematicCamera::FIELD_MAX_Y);
    EXPECT_NE(Player::Instance->speed, CinematicCamera::DRIVE_SPEED);
    EXPECT_NE(Player::Instance->killLayers.value, 0u);
    EXPECT_NE(SceneObject::FindWithTag("BackToMenuButton"), nullptr);
    // At the rig's speed of 5 the scroll would have grown by 10 in these 2 seconds, so staying
    // under 5 rules it out.
    EXPECT_LT(Shader::GetGlobalFloat("_WaterOffsetY") - offset, 5.0f) << "the water keeps the run's own scroll";
}

// Both removals are looked up by type after a few frames, which gives a destruction put off to the
// end of a frame time to take effect.
TEST_F(MovieRigSession, TheRigCanRemoveTheBoatAndTheHazards) {
    StartRun();
    MovieSettings s;
    s.destroyDuringPlay = false;
    s.noPlayMode = true;
    s.noEnemies = true;
    PlaceRig(s);
    StepFrames(3);
    EXPECT_EQ(FindObjectOfType<Player>(), nullptr);
    EXPECT_EQ(FindObjectOfType<EnemySpawner>(), nullptr);
}

// Loads the real settings file too, so an edit to it that breaks a rule fails here. Every faulty
// text must give exactly one error, which names the key, or the file when the JSON itself cannot
// be read.
TEST(MovieSettingsFile, TheShippedFileLoadsAndBadValuesAreNamed) {
    Statics::ResetAll();
    EXPECT_TRUE(MovieSettingsFile::Load(MovieSettingsFile::DefaultPath()).empty());
    struct Case {
        const char* text;
        const char* problem;  // a part of the only error
    };
    // The checks are strict about type: a lone string is no list, and 1 does not count as true. An
    // unknown key is an error as well, so a misspelt setting is not silently ignored.
    for (const Case c : {Case{R"({"boats": "raft"})", "boats: must be a list"},
                         Case{R"({"changeInterval": -1})", "changeInterval: must be a number between"},
                         Case{R"({"noEnemies": 1})", "noEnemies: must be true or false"},
                         Case{R"({"speed": 3})", "speed: is not a setting"},
                         Case{R"([1])", "must be an object"}, Case{R"({"boats": [)", "movie.json: (file)"}}) {
        MovieSettings s;
        const auto errors = MovieSettingsFile::Parse(c.text, "movie.json", s);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
    }
    MovieSettings s;
    // Keys may be left out: two settings alone make a valid file.
    EXPECT_TRUE(MovieSettingsFile::Parse(R"({"boats": ["raft"], "waterSpeed": 2})", "movie.json", s).empty());
    EXPECT_EQ(s.boats, std::vector<std::string>{"raft"});
    EXPECT_EQ(s.waterSpeed, 2);
    Statics::ResetAll();
}

}  // namespace
}  // namespace wl::test
