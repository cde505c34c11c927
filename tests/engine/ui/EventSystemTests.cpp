/*
 * Checks which widget a touch or mouse press reaches and when that press becomes a click. The
 * fixture stacks two overlapping buttons on one canvas, and each button appends its name to a
 * shared list, so a test taps a point and compares the list with the names it expects. Events
 * enter through the input backend and are handled when a frame is stepped, which is why each event
 * is followed by a frame. The cases vary what can change the hit: canvas groups, sorting order,
 * masks, disabled widgets, and widgets that move away or vanish during a press.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiFixture.h"

using namespace wl;

namespace {

// Two buttons on top of each other: `front` is drawn later, so it is hit first.
class Pointers : public test::UiGame {
protected:
    // Positions are centres measured from the middle of the canvas. The back button spans -200 to
    // 200 both ways and the front one 0 to 200 across and -100 to 100 up, so {100, 0} lies on both
    // and {-150, 0} on the back one alone.
    Pointers() : canvas(MakeCanvas()) {
        back = &MakeButton("back", canvas.rectTransform(), {0, 0}, {400, 400});
        front = &MakeButton("front", canvas.rectTransform(), {100, 0}, {200, 200});
    }

    // The click handler holds its own copy of the name, because the argument is gone by the time a
    // click arrives.
    Button& MakeButton(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size) {
        Image& image = Picture(name, parent, at, size);
        Button& b = image.sceneObject().AddComponent<Button>();
        b.onClick.Add(Delegate<>::FromCallable([this, name] { clicks.push_back(name); }));
        return b;
    }

    Canvas& canvas;
    Button* back = nullptr;
    Button* front = nullptr;
    // Names in the order the clicks arrived; tests clear it between taps or compare the whole
    // sequence.
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(Pointers, AClickReachesTheWidgetUnderThePointerAndNotTheOneBehind) {
    Tap({100, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
    clicks.clear();
    Tap({-150, 0});  // only the back button there
    EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));
    clicks.clear();
    Tap({300, 300});  // nothing there
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Pointers, GroupsDecideWhetherTheFrontWidgetCatchesThePointer) {
    struct Case {
        const char* name;
        bool blocks;
        bool interactable;
        float alpha;
        std::vector<std::string> expected;
    };
    // An empty expectation is not the same as "back": in the last case the front button swallows
    // the touch, so neither button clicks, while in the two cases before it the touch carries on
    // to the back one.
    const Case cases[] = {
        {"blocking group", true, true, 1.0f, {"front"}},
        {"group not blocking ray casts lets the touch through", false, true, 1.0f, {"back"}},
        {"an invisible group lets the touch through", true, true, 0.0f, {"back"}},
        {"a non-interactable group still catches the touch but does not click", true, false, 1.0f, {}},
    };
    // One group serves all the cases, so each case has to set all three properties or it would
    // inherit those of the case before.
    CanvasGroup& group = front->sceneObject().AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group.blocksRaycasts = c.blocks;
        group.interactable = c.interactable;
        group.SetAlpha(c.alpha);
        clicks.clear();
        Tap({100, 0});
        EXPECT_EQ(clicks, c.expected);
    }
}

TEST_F(Pointers, AGroupAboveAWholeBranchCountsForEveryWidgetInIt) {
    // The back button moves under a panel whose group does not block: touches fall through to nothing.
    RectTransform& panel = Element("panel", canvas.rectTransform(), {0, 0}, {1080, 1920});
    panel.sceneObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    // The panel is centred on the canvas, so the front button still lies under {100, 0}. It has no
    // group of its own: the panel's setting alone lets the touch pass through it to the back
    // button.
    front->transform().SetParent(&panel.transform(), false);
    Tap({100, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));
}

TEST_F(Pointers, APressWhoseReleaseLandsElsewhereIsNotAClick) {
    InputBackend::TouchBegan(0, Screen({100, 0}));
    // A frame after each event lets the press, the move and the release be seen one after another,
    // as with a real finger.
    StepFrames(1);
    EXPECT_TRUE(front->isPressed());
    InputBackend::TouchMoved(0, Screen({-150, 0}));
    StepFrames(1);
    InputBackend::TouchEnded(0, Screen({-150, 0}));  // over the back button
    StepFrames(1);
    // Neither button may click: the front one saw only the press and the back one only the
    // release.
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(front->isPressed());
    // A canceled touch is not a click either.
    InputBackend::TouchBegan(0, Screen({100, 0}));
    StepFrames(1);
    // Canceled over the very button that was pressed, where an ordinary release would have been a
    // click.
    InputBackend::TouchCanceled(0, Screen({100, 0}));
    StepFrames(1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Pointers, TheMouseClicksLikeAFinger) {
    Input::simulateMouseWithTouches = true;
    // The position is set before the button goes down, so the press starts over the front widget.
    InputBackend::SetMousePosition(Screen({100, 0}));
    InputBackend::MouseButton(0, true);
    StepFrames(1);
    InputBackend::MouseButton(0, false);
    StepFrames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

TEST_F(Pointers, AFingerThatAlsoDrivesTheMouseClicksOnce) {
    Tap({100, 0});
    // The extra frames give a second click, made from the simulated mouse, time to show up before
    // the list is compared.
    StepFrames(2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

TEST_F(Pointers, TheCanvasWithTheHigherSortOrderIsHitFirst) {
    Canvas& popup = MakeCanvas(10);
    MakeButton("popup", popup.rectTransform(), {100, 0}, {100, 100});
    // 20 beats the popup's 10, so the first tap reaches the front button. With 0 the popup wins,
    // although nothing but the number has changed.
    canvas.sortingOrder = 20;  // now the first canvas is on top again
    Tap({100, 0});
    canvas.sortingOrder = 0;
    Tap({100, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "popup"}));
}

TEST_F(Pointers, NonInteractableOrDisabledButtonsDoNotClick) {
    front->SetInteractable(false);
    // The list must stay empty here and not hold "back": a button that cannot be used still
    // shields what lies behind it.
    Tap({100, 0});
    front->SetInteractable(true);
    front->SetEnabled(false);
    Tap({100, 0});  // the disabled button's image still catches the touch
    EXPECT_TRUE(clicks.empty());
    front->SetEnabled(true);
    Tap({100, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

TEST_F(Pointers, IsPointerOverInterfaceAnswersForAnyScreenPoint) {
    StepFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverInterface(Screen({100, 0})));
    EXPECT_FALSE(EventSystem::IsPointerOverInterface(Screen({500, 900})));
    // The front button stops catching rays and the back one is switched off, so the same point
    // that answered true now has nothing to hit.
    front->sceneObject().GetComponent<Image>()->raycastTarget = false;
    back->sceneObject().SetActive(false);
    StepFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverInterface(Screen({100, 0})));

    // A finger with an id other than 0, first held over an empty place. The call without a point
    // must follow this finger.
    InputBackend::TouchBegan(3, Screen({500, 900}));
    StepFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverInterface());
    // The front button still ignores rays, so the finger is moved to where the back button is the
    // one to hit.
    back->sceneObject().SetActive(true);
    InputBackend::TouchMoved(3, Screen({-150, 0}));
    StepFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverInterface());
}

TEST_F(Pointers, AMaskClipsWhatItsChildrenCatch) {
    RectTransform& viewport = Element("viewport", canvas.rectTransform(), {0, -500}, {200, 200});
    viewport.sceneObject().AddComponent<RectMask2D>();
    // The button spans -300 to 300 but the viewport shows only -100 to 100, so 250 is on the
    // button yet clipped. At that height the fixture's own buttons are out of reach and cannot
    // take the tap instead.
    MakeButton("inside", viewport, {0, 0}, {600, 100});  // wider than the viewport
    Tap({0, -500});
    Tap({250, -500});  // on the button, outside the mask
    EXPECT_EQ(clicks, (std::vector<std::string>{"inside"}));
}

TEST_F(Pointers, AWidgetDestroyedWhilePressedIsForgottenSafely) {
    InputBackend::TouchBegan(0, Screen({100, 0}));
    StepFrames(1);
    Destroy(front->sceneObject());
    // The object is destroyed during this frame while the finger is still down, so the release has
    // to cope with a pressed widget that no longer exists.
    StepFrames(1);
    InputBackend::TouchEnded(0, Screen({100, 0}));
    StepFrames(1);
    EXPECT_TRUE(clicks.empty());
    // Input must go on working afterwards: with the front button gone, the same point now belongs
    // to the back one.
    Tap({100, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));
}
