/*
 * Drives buttons, toggles, sliders and scroll views with simulated touches and wheel turns, then
 * checks their values, callbacks, tints and positions. The fixtures stack: the base one makes a
 * canvas, and two others add a row of grouped toggles or a scrolling list and step one frame
 * before the test body runs. Touch and wheel input goes to InputBackend and is followed by a
 * stepped frame before results are read, while values set directly from code are checked at once.
 * Drags that leave the finger down let a test look at a widget before release changes it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace wl;

namespace {

class Widgets : public test::UiGame {
protected:
    Widgets() : canvas(MakeCanvas()) {}
    Canvas& canvas;
};

// Three quality toggles in a row, as the options panel has them.
class QualityToggles : public Widgets {
protected:
    QualityToggles() {
        group = &Element("group", canvas.rectTransform(), {0, 0}, {600, 200}).sceneObject().AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // The centres fall at x = -200, 0 and 200. With a width of 150 that leaves 50 units
            // between neighbours, so a tap on one centre cannot touch another toggle.
            Image& image = Picture("toggle", group->sceneObject().GetComponent<RectTransform>() ? *group->sceneObject().GetComponent<RectTransform>() : canvas.rectTransform(),
                                   {-200.0f + 200.0f * static_cast<float>(i), 0}, {150, 150});
            Toggle& t = image.sceneObject().AddComponent<Toggle>();
            Image& mark = Picture("mark", *image.sceneObject().GetComponent<RectTransform>(), {0, 0}, {50, 50});
            // The mark covers the middle of the toggle, just where the tests tap, so it is kept
            // from being the target of the touch.
            mark.raycastTarget = false;
            t.SetGraphic(&mark);
            t.SetGroup(group);
            // The index is captured by value because the loop variable is gone by the time a
            // listener runs. Entries land in call order, which lets a test check who was told
            // first.
            t.onValueChanged.Add(Delegate<bool>::FromCallable([this, i](bool on) { changes.push_back({i, on}); }));
            toggles.push_back(&t);
        }
        StepFrames(1);
    }

    std::vector<bool> States() const {
        std::vector<bool> out;
        for (Toggle* t : toggles) out.push_back(t->isOn());
        return out;
    }
    // Repeats the placement formula of the constructor; the two must change together or taps miss
    // their toggles.
    Vector2 At(int i) const { return {-200.0f + 200.0f * static_cast<float>(i), 0}; }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::pair<int, bool>> changes;
};

}  // namespace

TEST_F(Widgets, ButtonListenersRunInTheOrderAdded) {
    Button& b = Picture("b", canvas.rectTransform()).sceneObject().AddComponent<Button>();
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) b.onClick.Add(Delegate<>::FromCallable([&order, i] { order.push_back(i); }));
    Tap({0, 0});
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(Widgets, AButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
    Image& image = Picture("b", canvas.rectTransform());
    Button& b = image.sceneObject().AddComponent<Button>();
    // Without a fade the tint is final after a single frame; otherwise the comparisons could meet
    // a colour halfway between two states.
    b.colors.fadeDuration = 0;
    InputBackend::TouchBegan(0, Screen({0, 0}));
    StepFrames(1);
    EXPECT_EQ(image.tint(), b.colors.pressedColor);
    InputBackend::TouchEnded(0, Screen({0, 0}));
    StepFrames(1);
    EXPECT_EQ(image.tint(), b.colors.normalColor);
    // No frame is stepped before the next check, so the disabled tint has to be applied within
    // this call.
    b.SetInteractable(false);
    EXPECT_EQ(image.tint(), b.colors.disabledColor);
    EXPECT_EQ(image.color(), Color::white()) << "the tint leaves the colour the game sets alone";
}

TEST_F(QualityToggles, TheGroupKeepsExactlyOneToggleOn) {
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false})) << "a group without any on starts with the first";
    // Drops whatever the listeners recorded during setup, so that only the tap's changes are
    // compared.
    changes.clear();
    Tap(At(2));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}})) << "the others hear first";
    // Pressing the one that is on cannot switch the group off.
    Tap(At(2));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // Switching off from code is refused just as a tap is, since it would leave the group with
    // none on.
    toggles[2]->SetIsOn(false);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // Code switching one on tells the group, as the options panel does.
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(toggles[2]->graphic()->fadeAlpha(), 0.0f) << "the mark of a toggle that is off fades away";
    EXPECT_FLOAT_EQ(toggles[1]->graphic()->fadeAlpha(), 1.0f);
}

TEST_F(QualityToggles, AllowingSwitchOffLetsTheLastOneGoAndWithoutNotifyStaysQuiet) {
    group->allowSwitchOff = true;
    Tap(At(0));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    changes.clear();
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    // The silent change skips the listeners but still has to show in what the group reports.
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
}

TEST_F(Widgets, ASliderFollowsADragAlongItsTrack) {
    RectTransform& sliderRect = Element("slider", canvas.rectTransform(), {0, 0}, {400, 40});
    Slider& slider = sliderRect.sceneObject().AddComponent<Image>().sceneObject().AddComponent<Slider>();
    RectTransform& fillArea = Element("fill area", sliderRect);
    fillArea.StretchToParent();
    RectTransform& fill = Element("fill", fillArea);
    fill.sceneObject().AddComponent<Image>().raycastTarget = false;
    // With a zero size delta the fill is exactly as wide as its anchors span within the stretched
    // area: 0.75 of 400 gives the 300 checked below.
    fill.SetSizeDelta({0, 0});
    slider.SetFillRect(&fill);
    std::vector<float> values;
    slider.onValueChanged.Add(Delegate<float>::FromCallable([&](float v) { values.push_back(v); }));

    // The track runs from x = -200 to 200, so -100 gives (-100 + 200) / 400 = 0.25, and each of
    // the four steps adds 50 / 400 = 0.125. The finger stays down so that the later move past the
    // end continues the same drag.
    Drag({-100, 0}, {100, 0}, 4, 0, false);  // from a quarter to three quarters
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.front(), 0.25f, 1e-3f) << "the press alone moves the value";
    EXPECT_NEAR(slider.value(), 0.75f, 1e-3f);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    StepFrames(1);
    EXPECT_NEAR(fill.rect().width, 300, 1e-2f) << "the fill covers three quarters of the track";
    // Past the end clamps; a whole-number range rounds.
    InputBackend::TouchMoved(0, Screen({900, 0}));
    StepFrames(1);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    InputBackend::TouchEnded(0, Screen({900, 0}));
    StepFrames(1);
    slider.SetRange(0, 10);
    slider.wholeNumbers = true;
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
    // A value that is not a number is ignored and the last good one, 3, stays.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
}

namespace {

// A 400x400 viewport over a 400x1000 list, anchored at the top.
class ScrollView : public Widgets {
protected:
    ScrollView() {
        RectTransform& viewport = Element("viewport", canvas.rectTransform(), {0, 0}, {400, 400});
        viewport.sceneObject().AddComponent<Image>();
        scroll = &viewport.sceneObject().AddComponent<ScrollRect>();
        content = &Element("content", viewport, {0, 0}, {400, 1000});
        // Both vertical anchors sit on the viewport's top edge, and so does the pivot set next, so
        // y is 0 at the top of the list and 1000 - 400 = 600 at its bottom. The size delta is set
        // again afterwards because it now counts from the stretched width: 0 means the full 400,
        // while the earlier 400 would make it 800.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        scroll->horizontal = false;
        StepFrames(1);
    }
    float y() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

}  // namespace

TEST_F(ScrollView, ADragMovesTheContentWithTheFinger) {
    // The finger stays down so that the position is read before any glide after release can add to
    // the 200.
    Drag({0, -100}, {0, 100}, 10, 0, false);
    EXPECT_NEAR(y(), 200, 1e-2f);
    EXPECT_EQ(scroll->Overshoot(), Vector2(0.0f));
    InputBackend::TouchEnded(0, Screen({0, 100}));
    StepFrames(1);
}

// The wheel over the view moves the content a notch at a time: towards the
// player shows what lies below, and neither way carries it past an end.
TEST_F(ScrollView, TheWheelScrollsANotchAtATimeAndStopsAtTheEnds) {
    const auto wheel = [this](Vector2 at, float notches) {
        InputBackend::SetMousePosition(Screen(at));
        InputBackend::Scroll({0, notches});
        StepFrames(1);
    };
    wheel({0, 0}, 1);
    EXPECT_NEAR(y(), 0, 1e-3f) << "already at the top";
    wheel({0, 0}, -1);
    EXPECT_NEAR(y(), scroll->scrollSensitivity, 1e-3f);
    wheel({0, 0}, -0.5f);
    EXPECT_NEAR(y(), scroll->scrollSensitivity * 1.5f, 1e-3f) << "a touchpad's fraction of a notch";
    // The viewport reaches only 200 units from the centre, so x = 600 is well outside it.
    wheel({600, 0}, -1);
    EXPECT_NEAR(y(), scroll->scrollSensitivity * 1.5f, 1e-3f) << "the wheel away from the view moves nothing";
    wheel({0, 0}, -100);
    EXPECT_NEAR(y(), 600, 1e-3f) << "stopped at the bottom end";
    StepSeconds(1);
    EXPECT_NEAR(y(), 600, 1e-3f) << "and stays there";
}

// A view with no picture of its own (a text scrolling in a popup) still
// takes drags and the wheel anywhere inside it.
TEST_F(Widgets, AScrollViewWithoutAGraphicOfItsOwnTakesDragsAndTheWheel) {
    RectTransform& viewport = Element("viewport", canvas.rectTransform(), {0, 0}, {400, 400});
    ScrollRect& scroll = viewport.sceneObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    // This drag lifts the finger before the check, so inertia is off to keep the content at
    // exactly 200.
    scroll.inertia = false;
    RectTransform& content = Element("text", viewport, {0, 0}, {400, 1000});
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 1000});
    scroll.SetContent(&content);
    StepFrames(1);
    Drag({0, -100}, {0, 100}, 10);
    EXPECT_NEAR(content.anchoredPosition().y, 200, 1e-2f);
    InputBackend::SetMousePosition(Screen({150, 150}));
    InputBackend::Scroll({0, -1});
    StepFrames(1);
    EXPECT_NEAR(content.anchoredPosition().y, 200 + scroll.scrollSensitivity, 1e-2f);
}

TEST_F(ScrollView, ClampedMovementStopsAtTheEnds) {
    scroll->movementType = ScrollMovement::Clamped;
    Drag({0, 100}, {0, -150}, 10);  // pulling down past the top
    EXPECT_NEAR(y(), 0, 1e-3f);
    // Each drag pulls the list up by 300, so three ask for 900 where only 600 is available, and
    // the last one pushes against the end.
    Drag({0, -150}, {0, 150}, 10);
    Drag({0, -150}, {0, 150}, 10);
    Drag({0, -150}, {0, 150}, 10);
    StepSeconds(2);
    EXPECT_NEAR(y(), 600, 1e-3f) << "content height less the view";
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.0f, 1e-4f);
}

TEST_F(ScrollView, ElasticMovementResistsPastTheEndAndSpringsBack) {
    scroll->movementType = ScrollMovement::Elastic;
    scroll->elasticity = 0.1f;
    scroll->inertia = false;
    Drag({0, 100}, {0, -200}, 10, 0, false);  // 300 down past the top
    const float pulled = y();
    EXPECT_LT(pulled, -30) << "it follows the finger past the end";
    EXPECT_GT(pulled, -300) << "but less than the finger moved";
    InputBackend::TouchEnded(0, Screen({0, -200}));
    StepFrames(1);
    // Springs back within a few elasticity times, without overshooting.
    float previous = y();
    // From below zero, y may only rise; a drop of more than 0.001 between frames would mean it
    // swung past the end and came back.
    bool monotonic = true;
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        monotonic = monotonic && y() >= previous - 1e-3f;
        previous = y();
    }
    EXPECT_TRUE(monotonic);
    EXPECT_NEAR(y(), 0, 1.0f);
    StepSeconds(1);
    EXPECT_NEAR(y(), 0, 1e-3f);
    EXPECT_EQ(scroll->velocity(), Vector2(0.0f)) << "it comes to rest";
}

TEST_F(ScrollView, AFlickGlidesOnWithInertiaAndSlowsDown) {
    scroll->movementType = ScrollMovement::Clamped;
    // Four steps of 50 bring the list near 200, which leaves room to glide before the end at 600.
    // The lift takes a frame of its own, so the position and speed read next are from after the
    // release.
    Drag({0, -100}, {0, 100}, 4);
    const float released = y();
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 100);
    StepFrames(10);
    EXPECT_GT(y(), released);
    EXPECT_LT(scroll->velocity().y, speed);
    scroll->inertia = false;
    // Half of the 600 range is 300. Inertia is switched off first so the leftover glide has no
    // part in it, and the position is expected at once, without a frame.
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(y(), 300, 1e-3f);
}
