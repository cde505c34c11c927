/*
 * Builds single objects from the game's registered templates in an otherwise empty headless engine
 * and checks how they act once frames run. Make loads a template by path and instantiates it at a
 * point, and the tests then step time and look at what is left. They hold objects through Ref,
 * which tests false once its object has been destroyed, so disappearance can be checked directly.
 * The last test goes further: it builds a world canvas by hand for the pickups' texts and then
 * starts the real game for its badges.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/GameApp.h"
#include "game/hazards/Enemy.h"
#include "game/hazards/Pickup.h"
#include "game/hazards/PickupText.h"
#include "game/hazards/PickupUpgradeCounter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Canvas.h"
#include "game/scenery/WorldCanvas.h"
#include "game/scenes/Templates.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

// The game's own templates, as the scene uses them.
class GameTemplates : public HeadlessGame {
protected:
    // Registering makes the templates loadable. The game itself is not started, so no scene
    // objects get in the way.
    GameTemplates() { EXPECT_TRUE(RegisterGame({}).empty()); }
    // Uses EXPECT because an ASSERT cannot return from a function with a result. An unknown path
    // therefore records a failure and gives a null Ref, which callers check before using it.
    Ref<SceneObject> Make(const std::string& path, const Vector3& at) {
        const Template* t = Resources::Load(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &Instantiate(*t, at, Quaternion::identity()) : nullptr;
    }
};

TEST_F(GameTemplates, ANewBoatsShockDestroysTheHazardsNearItOnly) {
    // Both cliffs stand before the boat arrives. One is about 2.2 units from it, the other 20, so
    // the pair brackets the reach of the shock.
    const Ref<SceneObject> near = Make("Enemies/Medium/Cliff", {2, 1, 0});
    const Ref<SceneObject> far = Make("Enemies/Medium/Cliff", {0, 20, 0});
    Make(Templates::PLAYER_RIG, {0, 0, 0});
    StepFrames(3);
    EXPECT_FALSE(near) << "the cliff beside the new boat is gone";
    EXPECT_TRUE(far);

    // The extra 0.1 seconds takes the clock clearly past the end of the shock. The new cliff then
    // goes to the very spot where the first was destroyed, leaving time as the sole difference.
    StepSeconds(Templates::SPAWN_SHOCK_TIME + 0.1f);
    const Ref<SceneObject> later = Make("Enemies/Medium/Cliff", {2, 1, 0});
    StepFrames(3);
    EXPECT_TRUE(later) << "the shock lasts only the boat's first moments";
}

TEST_F(GameTemplates, ACollectedCoinChimesAndTheBoatsWreckPlaysTheSplashAndTheHull) {
    const Ref<SceneObject> coin = Make("Pickups/Coin", {0, 0, 0});
    ASSERT_TRUE(coin);
    auto* pickup = coin->GetComponent<PickupCoin>();
    ASSERT_NE(pickup, nullptr);
    SceneObject* fx = pickup->Collect();
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->GetComponent<AudioSource>(), nullptr);
    // The chime is looked for on the effect that Collect returns, not on the coin.
    EXPECT_EQ(fx->GetComponent<AudioSource>()->playingOneShots(), 1);

    const Ref<SceneObject> wreck = Make("Effects/Boat Wreck", {0, 0, 0});
    StepFrames(1);
    ASSERT_TRUE(wreck);
    int sounds = 0;
    // Summed over the children because the two sounds may sit on different sources.
    for (AudioSource* source : wreck->GetComponentsInChildren<AudioSource>()) sounds += source->playingOneShots();
    EXPECT_EQ(sounds, 2);
}

TEST_F(GameTemplates, AProjectileFliesUpAndHurtsTheFirstHazardItHits) {
    const Ref<SceneObject> boulder = Make("Enemies/Medium/Boulder", {0, 6, 0});
    ASSERT_TRUE(boulder);
    Enemy* enemy = boulder->GetComponent<Enemy>();
    const Ref<SceneObject> shot = Make(Templates::PROJECTILE, {0, 0, 0});
    StepSeconds(0.5f);
    // The enemy pointer belongs to the boulder, so the boulder must be known to have survived
    // before its health is read.
    ASSERT_TRUE(boulder) << "20 health outlasts one 10-damage shot";
    EXPECT_FLOAT_EQ(enemy->health, enemy->maxHealth - 10);
    EXPECT_FALSE(shot) << "the projectile is spent on its hit";
}

TEST_F(GameTemplates, FloatingTextsKeepTheirCanvasSizeOnTheWorldCanvas) {
    // A collect effect's text moves onto the world canvas keeping its world
    // size, so it must be built at the canvas's scale to land there at 1.
    for (const char* path : {"Effects/Coin Collect", "Effects/Gem Collect"}) {
        const Ref<SceneObject> fx = Make(path, {0, 0, 0});
        ASSERT_TRUE(fx) << path;
        auto* text = fx->GetComponentInChildren<PickupText>(true);
        ASSERT_NE(text, nullptr) << path;
        // The lossy scale takes in the parents' scales too, and that world size is what is kept
        // when the text changes parent.
        const Vector3 scale = text->transform().lossyScale();
        EXPECT_FLOAT_EQ(scale.x, WorldCanvas::SCALE) << path;
        EXPECT_FLOAT_EQ(scale.y, WorldCanvas::SCALE) << path;
    }
}

// The white "+N" of a collected pickup, and the run's "+N" badges, read over
// a white cloud too: they carry a dark shadow.
TEST_F(GameTemplates, EveryWhiteAmountOverTheSceneCarriesADarkShadow) {
    engine().BeginConstruction();
    Canvas& world = Canvas::Create("World Canvas", CanvasRenderMode::WorldSpace);
    world.transform().SetLocalScale(Vector3(WorldCanvas::SCALE));
    world.sceneObject().AddComponent<WorldCanvas>();
    engine().EndConstruction();
    for (const char* path : {"Pickups/Coin", "Pickups/Gem"}) {
        SCOPED_TRACE(path);
        const Ref<SceneObject> pickup = Make(path, {0, 0, 0});
        ASSERT_TRUE(pickup);
        StepFrames(1);
        auto* collectable = pickup->GetComponentInChildren<Pickup>(true);
        ASSERT_NE(collectable, nullptr);
        collectable->Collect();
        StepFrames(1);
        auto* text = world.GetComponentInChildren<PickupText>(true);
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->tmp);
        Text& amount = *text->tmp;
        ASSERT_FALSE(amount.text().empty());
        EXPECT_EQ(amount.text().front(), '+');
        EXPECT_GT(amount.color().grayscale(), 0.9f) << "a light face";
        EXPECT_LT(amount.shadowColor().grayscale(), 0.25f) << "a dark shadow";
        EXPECT_GT(amount.shadowColor().a, 0.5f);
        // Without an offset the shadow would lie straight behind the letters and give them no
        // edge.
        EXPECT_NE(amount.shadowOffset(), Vector2(0.0f));
        StepSeconds(0.5f);  // gone before the next pickup's
    }
    // The run's own "+N" badges under the back button do too.
    StartGame({});
    // Waiting for both badges also keeps the loop below from passing over an empty list.
    ASSERT_TRUE(StepUntil([] { return FindObjectsOfType<PickupUpgradeCounter>(true).size() == 2; }, 600));
    for (PickupUpgradeCounter* badge : FindObjectsOfType<PickupUpgradeCounter>(true)) {
        ASSERT_TRUE(badge->tmp);
        EXPECT_LT(badge->tmp->shadowColor().grayscale(), 0.25f);
        EXPECT_GT(badge->tmp->shadowColor().a, 0.5f);
    }
}

}  // namespace
}  // namespace wl::test
