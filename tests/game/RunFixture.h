/*
 * Builds the scene in two steps: the constructor places the tagged camera and ad objects, and
 * MakeController adds the run objects when a test asks for them, with that test's speed limits.
 */
#pragma once
// A small game scene for run tests: a camera over the water, a run
// controller with flat difficulty curves, and a player template that counts
// the boats it makes.
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "game/offers/RewardedAd.h"
#include "game/run/GameManager.h"
#include "game/run/PhaseManager.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {

class RunFixture : public HeadlessGame {
protected:
    static constexpr float BASE_SPEED = 6;
    static constexpr float BASE_RATE = 1;

    RunFixture() {
        SceneObject& camObj = SceneObject::Create("Main Camera");
        camObj.tag = "MainCamera";
        camObj.transform().SetPosition({0, 0, -30});
        camObj.AddComponent<Camera>();
        SceneObject& ad = SceneObject::Create("Rewarded Ad");
        ad.tag = "RewardedAd";
        ad.AddComponent<RewardedAd>();
        boat.name = "Boat";
        // The hook keeps a pointer to this fixture, so the template must not build anything once
        // the fixture is gone.
        boat.build = [this](SceneObject&) { ++boatsMade; };
    }

    GameManager& MakeController(float maxSpeed = 20, float increase = 2) {
        engine().BeginConstruction();
        SceneObject& o = SceneObject::Create("GameManager");
        auto& phases = o.AddComponent<PhaseManager>();
        // Both curves hold one value from 0 to 1, so the position read on them makes no
        // difference: 6 for speed, 1 for spawn rate.
        phases.enemySpeedCuve = AnimationCurve::Constant(0, 1, BASE_SPEED);
        phases.spawnRateCurve = AnimationCurve::Constant(0, 1, BASE_RATE);
        auto& gm = o.AddComponent<GameManager>();
        gm.maxGameSpeed = maxSpeed;
        gm.gameSpeedIncreasePerSecond = increase;
        gm.maxSpawnRate = 3;
        gm.spawnRateIncreasePerSecond = 0.5f;
        // Passed by address, so controllers made by one fixture share this template and its
        // boatsMade count.
        gm.playerTemplate = &boat;
        engine().EndConstruction();
        return gm;
    }

    Template boat;
    int boatsMade = 0;
};

}  // namespace wl::test
