/*
 * Checks the on-screen readouts of a run: the distance counter, the upgrade badges and the amount
 * that floats up from a collected pickup. Three fixtures build on `RunFixture`, and their builder
 * methods set up a small scene between `BeginConstruction` and `EndConstruction`. The tests then
 * change static game state, call the component or the game controller, step simulated time, and
 * read back text, scale, position and alpha. Screen size and zen mode are set before the scene is
 * built. Many checks sample an animation at a chosen moment, so the lengths of the steps matter as
 * much as the expected values.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Screen.h"
#include "engine/ui/BasicText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeManager.h"
#include "game/hazards/MeterCounter.h"
#include "game/hazards/Pickup.h"
#include "game/hazards/PickupText.h"
#include "game/hazards/PickupUpgradeCounter.h"
#include "game/scenery/WorldCanvas.h"
#include "game/ui/OptionsManager.h"
#include "tests/game/RunFixture.h"

namespace wl::test {
namespace {

// A distance counter as the scene lays it out: a holder with a group, the
// counter's text, and decorations of which one is a basic text.
class Counters : public RunFixture {
protected:
    // Leaves the fixture's pointers aimed at the scene objects, so a test must call this before it
    // touches `text`, `holder` or the others. The group and the gradient are assigned before
    // `EndConstruction`, so the meter is fully wired when construction ends.
    MeterCounter& MakeMeter() {
        engine().BeginConstruction();
        Canvas& hud = Canvas::Create("HUD");
        holder = &RectTransform::Create("Holder", &hud.rectTransform());
        group = &holder->sceneObject().AddComponent<CanvasGroup>();
        RectTransform& decorations = RectTransform::Create("Decorations", holder);
        auto& secondary = decorations.sceneObject().AddComponent<CanvasGroup>();
        // `wave` and `label` differ just in the component they carry, an image against a basic
        // text. The tests compare their widths to see that the meter treats the two kinds
        // differently.
        wave = &RectTransform::Create("Wave", &decorations);
        wave->sceneObject().AddComponent<Image>();
        label = &RectTransform::Create("Label", &decorations);
        label->sceneObject().AddComponent<BasicText>();
        RectTransform& counter = RectTransform::Create("Counter", holder);
        text = &counter.sceneObject().AddComponent<Text>();
        auto& meter = counter.sceneObject().AddComponent<MeterCounter>();
        meter.secondaryGroup = &secondary;
        // Blue at 0 and red at 1 share no channel, so the red and blue values alone tell which end
        // of the gradient the text has reached.
        const GradientColorKey keys[] = {{Color(0, 0, 1, 1), 0}, {Color(1, 0, 0, 1), 1}};
        meter.speedColor.SetKeys(keys, {});
        engine().EndConstruction();
        return meter;
    }

    RectTransform* holder = nullptr;
    CanvasGroup* group = nullptr;
    RectTransform* wave = nullptr;
    RectTransform* label = nullptr;
    Text* text = nullptr;
};

TEST_F(Counters, MeterShowsWholeMetersAndDriftsToTheSlowColourOutsideRuns) {
    MakeMeter();
    // Starts at the fast end, so that ending up blue proves a drift. A text that was blue from the
    // start would pass without one.
    text->SetColor(Color(1, 0, 0, 1));
    // Just below 58, so truncating gives "57m" where rounding would give "58m".
    GameManager::meters = 57.99f;
    StepSeconds(2);
    EXPECT_EQ(text->text(), "57m");
    EXPECT_NEAR(text->color().r, 0, 0.01f) << "no run: normalized speed 0, the gradient's left end";
    EXPECT_NEAR(text->color().b, 1, 0.01f);
    GameManager::meters = 1203.2f;
    StepFrames(1);
    EXPECT_EQ(text->text(), "1203m") << "rewritten every frame, also outside runs";
}

TEST_F(Counters, MeterSlidesInOnceAndReplaysAfterFadingOut) {
    Screen::SetResolution(1080, 1920);
    MeterCounter& meter = MakeMeter();
    EXPECT_FLOAT_EQ(holder->anchoredPosition().y, MeterCounter::HIDDEN_Y);
    EXPECT_FLOAT_EQ(wave->transform().localScale().x, 0);
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 1) << "basic texts keep their width";

    meter.FadeIn();
    StepSeconds(0.5f);
    // By the next check 1.3 seconds have passed since the first call but 0.8 since this one.
    meter.FadeIn();  // a second fade-in while shown must not restart the entrance
    StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(holder->anchoredPosition().y, MeterCounter::SHOWN_Y);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_FLOAT_EQ(wave->transform().localScale().x, 1) << "portrait opens the decorations";

    meter.FadeOut();
    StepSeconds(2);
    EXPECT_FLOAT_EQ(holder->anchoredPosition().y, MeterCounter::HIDDEN_Y);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    // The label kept width 1 while the meter was first hidden, so this 0 comes from the fade-out
    // and not from the starting state.
    EXPECT_FLOAT_EQ(label->transform().localScale().x, 0) << "fading out closes every decoration";

    meter.FadeIn();
    // Samples the entrance early and asks just for movement away from the hidden height, not for
    // arrival.
    StepSeconds(0.3f);
    EXPECT_LT(holder->anchoredPosition().y, MeterCounter::HIDDEN_Y) << "the entrance plays again";
}

TEST_F(Counters, ZenModeShowsTheDistanceOnlyOnceTheRunIsLost) {
    Screen::SetResolution(1080, 1920);
    OptionsManager::zenMode = true;
    MeterCounter& meter = MakeMeter();
    GameManager& gm = MakeController();
    StepFrames(2);
    // Compares exactly, so an animation still on its way, or one that stops a little short, does
    // not count as shown.
    const auto shown = [&] {
        return MeterCounter::isShown && holder->anchoredPosition().y == MeterCounter::SHOWN_Y && group->alpha() == 1;
    };
    // Not the negation of `shown`: a counter caught halfway satisfies neither, so a stuck fade
    // fails whichever state is expected.
    const auto hidden = [&] {
        return !MeterCounter::isShown && holder->anchoredPosition().y == MeterCounter::HIDDEN_Y &&
               group->alpha() == 0;
    };
    gm.FirstStart();
    StepSeconds(2.5f);
    EXPECT_TRUE(hidden()) << "hidden during the run";
    gm.Lose();  // the continue starts the run again at once
    StepSeconds(2.5f);
    EXPECT_TRUE(gm.playing);
    EXPECT_TRUE(hidden()) << "hidden again once the continued run goes on";
    // The first loss used up the continue, so this one ends the run.
    gm.Lose();
    StepSeconds(2.5f);
    EXPECT_FALSE(gm.playing);
    EXPECT_TRUE(shown()) << "the lost run's distance stays up, y " << holder->anchoredPosition().y << " alpha "
                         << group->alpha();
    EXPECT_EQ(meter.tmp->text(), std::to_string(static_cast<int>(GameManager::meters)) + "m");
}

TEST_F(Counters, LandscapeKeepsTheDecorationsClosed) {
    Screen::SetResolution(1920, 1080);
    // The holder still slides in on a screen wider than tall. Just the decorations depend on the
    // orientation.
    MakeMeter().FadeIn();
    StepSeconds(2);
    EXPECT_FLOAT_EQ(holder->anchoredPosition().y, MeterCounter::SHOWN_Y);
    EXPECT_FLOAT_EQ(wave->transform().localScale().x, 0);
}

// Builds one pickup badge with its amount as a child object. The badge's own scale tells whether
// it is shown, while the child's scale carries the pop, so the two can be checked apart.
class Badges : public RunFixture {
protected:
    PickupUpgradeCounter& MakeBadge(PickupTextType type) {
        engine().BeginConstruction();
        Canvas& hud = Canvas::Create("HUD");
        RectTransform& rect = RectTransform::Create("Badge", &hud.rectTransform());
        // The placed rotation of 10 degrees is neither 0 nor the hidden 90, so a badge that
        // returns to a default angle instead of its own is caught.
        rect.transform().SetRotation(Quaternion::Euler(0, 0, 10));
        RectTransform& label = RectTransform::Create("Amount", &rect);
        text = &label.sceneObject().AddComponent<Text>();
        auto& badge = rect.sceneObject().AddComponent<PickupUpgradeCounter>();
        badge.textType = type;
        badge.hideRot = {0, 0, 90};
        engine().EndConstruction();
        return badge;
    }
    Text* text = nullptr;
};

TEST_F(Badges, HiddenUntilTheFirstRunThenShownAndPoppedByUpgrades) {
    UpgradeManager::GemsPerPickup = 2;
    PickupUpgradeCounter& badge = MakeBadge(PickupTextType::Gem);
    GameManager& gm = MakeController();
    StepFrames(2);
    EXPECT_EQ(text->text(), "+2");
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 0);

    gm.FirstStart();
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 0) << "the badge waits a second";
    // Brings the time since the start to 2.1 seconds, which covers the one-second wait and the
    // opening animation.
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 1);
    EXPECT_NEAR(badge.transform().eulerAngles().z, 10, 0.1f) << "back to its placed rotation";

    UpgradeManager::GemsPerPickup = 5;
    // The new amount is announced by this event, and the text is read before any frame runs, so
    // the handler itself must rewrite it.
    UpgradeManager::OnChangePickupUpgrade.Raise();
    EXPECT_EQ(text->text(), "+5") << "the text changes at once";
    // Catches the pop partway, while the scale is still above its resting value.
    StepSeconds(0.3f);
    EXPECT_GT(text->transform().localScale().x, 1.05f) << "and pops";
}

TEST_F(Badges, ZenModeNeverShowsThem) {
    OptionsManager::zenMode = true;
    PickupUpgradeCounter& badge = MakeBadge(PickupTextType::Coin);
    GameManager& gm = MakeController();
    StepFrames(2);
    gm.FirstStart();
    // Longer than the 2.1 seconds after which the badge is fully open in a normal run.
    StepSeconds(3);
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 0);
}

// A coin on the water under a world canvas like the scene's, whose collect
// effect carries the floating text.
class FloatingTexts : public RunFixture {
protected:
    FloatingTexts() {
        effect.name = "Collect";
        effect.build = [](SceneObject& root) {
            RectTransform& rect = RectTransform::Create("Text", nullptr);
            rect.transform().SetParent(&root.transform(), false);
            rect.sceneObject().AddComponent<Image>();
            rect.sceneObject().AddComponent<PickupText>();
            RectTransform::Create("Amount", &rect).sceneObject().AddComponent<Text>();
        };
    }

    PickupCoin& MakeCoin(Vector3 at) {
        engine().BeginConstruction();
        Canvas& world = Canvas::Create("World Canvas", CanvasRenderMode::WorldSpace);
        world.transform().SetPosition({0, 10, -1});
        // One canvas unit is 0.02 world units here, and the canvas sits away from the origin.
        // Mixing up canvas and world coordinates would therefore put the text far from the
        // expected spot.
        world.transform().SetLocalScale(Vector3(0.02f));
        world.sceneObject().AddComponent<WorldCanvas>();
        SceneObject& path = SceneObject::Create("Path");
        SceneObject& o = SceneObject::Create("Coin", &path.transform());
        o.transform().SetPosition(at);
        auto& coin = o.AddComponent<PickupCoin>();
        // Rules out a swap for a gem, so the amount shown is the one for coins.
        coin.gemChance = 0;
        coin.collectFX = &effect;
        coin.textOffset = {0, 1, 0};
        engine().EndConstruction();
        return coin;
    }

    // Where the floating text is drawn, in world units.
    static Vector3 WorldCentre(RectTransform& rect) {
        // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre wherever the
        // pivot is.
        const auto c = rect.GetWorldCorners();
        return (c[0] + c[2]) * 0.5f;
    }

    // The coin is given this template's address, so it belongs to the fixture and outlives the
    // builder call.
    Template effect;
};

TEST_F(FloatingTexts, ShowTheAmountOverThePickupPopAndDriftTenUnitsDown) {
    UpgradeManager::CoinsPerPickup = 3;
    PickupCoin& coin = MakeCoin({2, 4, 0});
    StepFrames(1);
    SceneObject* fx = coin.Collect();
    ASSERT_NE(fx, nullptr);
    auto* floating = fx->GetComponentInChildren<PickupText>(true);
    ASSERT_EQ(floating, nullptr) << "the text left the effect for the world canvas";
    ASSERT_NE(WorldCanvas::Instance, nullptr);
    auto* text = WorldCanvas::Instance->GetComponentInChildren<PickupText>(true);
    ASSERT_NE(text, nullptr);
    RectTransform& rect = *text->GetComponent<RectTransform>();
    // Turns false once the object is destroyed. After the last step `rect` and `text` may dangle,
    // and this reference is what can still be asked.
    Ref<RectTransform> alive = &rect;
    // Measured before another frame runs, so no drift is included: (2, 4) plus the offset (0, 1)
    // gives (2, 5).
    const Vector3 placed = WorldCentre(rect);
    EXPECT_NEAR(placed.x, 2, 1e-3f);
    EXPECT_NEAR(placed.y, 5, 1e-3f) << "the pickup's position plus the offset";

    StepFrames(1);
    EXPECT_EQ(text->tmp->text(), "+3");
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(text->transform().localScale().y, 1) << "popped open";
    StepSeconds(0.9f);
    EXPECT_LT(text->tmp->alpha(), 0.01f) << "faded after a second and a bit";
    // About 1.9 of the text's two seconds have passed, so most of the ten units must be covered:
    // from y 5 the centre must lie between -5.1 and -4.
    const float drifted = WorldCentre(rect).y;
    EXPECT_LT(drifted, placed.y - 9.0f) << "the drift carried it down, the pop did not undo it";
    EXPECT_GT(drifted, placed.y - 10.1f);
    StepSeconds(0.1f);
    EXPECT_FALSE(alive) << "gone after two seconds";
}

TEST_F(FloatingTexts, ZenModePlaysTheEffectWithoutAText) {
    OptionsManager::zenMode = true;
    PickupCoin& coin = MakeCoin({0, 0, 0});
    StepFrames(1);
    EXPECT_NE(coin.Collect(), nullptr);
    StepFrames(2);
    EXPECT_EQ(WorldCanvas::Instance->GetComponentInChildren<PickupText>(true), nullptr);
    // Zen mode drops the text alone; the coin still counts for the run.
    EXPECT_EQ(GameManager::coinsThisRun, 1);
}

}  // namespace
}  // namespace wl::test
