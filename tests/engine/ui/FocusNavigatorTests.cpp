// Keyboard and gamepad play of the interface: the focus moves between the
// controls a tap could reach, in the direction pressed, and Return presses
// the focused one as a tap would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

using namespace wl;

namespace {

// A grid of four buttons round the centre:  A B  over  C D.
class FocusGrid : public test::UiGame {
protected:
    // Buttons are created in reading order, and that order matters: the slider test relies on A
    // coming before B when both are equally near.
    FocusGrid() : canvas(MakeCanvas()) {
        a = &MakeButton("A", {-300, 300});
        b = &MakeButton("B", {300, 300});
        c = &MakeButton("C", {-300, -300});
        d = &MakeButton("D", {300, -300});
        StepFrames(1);
    }

    // Like a tap, a press by keyboard ends up in the click list under the button's name, so both
    // ways of pressing are checked alike.
    Button& MakeButton(const std::string& name, Vector2 at, Vector2 size = {200, 200}) {
        Image& image = Picture(name, canvas.rectTransform(), at, size);
        Button& button = image.sceneObject().AddComponent<Button>();
        button.onClick.Add(Delegate<>::FromCallable([this, name] { clicks.push_back(name); }));
        return button;
    }

    // One full key stroke. Down and up each get a frame of their own, so a call counts as a single
    // press, and pressing the same key again is seen as a new one.
    void Key(KeyCode key) {
        InputBackend::Key(key, true);
        StepFrames(1);
        InputBackend::Key(key, false);
        StepFrames(1);
    }

    // An empty string stands for no focus, so tests can compare names without checking for null
    // first.
    std::string Focused() {
        Selectable* s = FocusNavigator::focused();
        return s ? s->sceneObject().name : "";
    }

    Canvas& canvas;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(FocusGrid, TheFirstKeyShowsTheFocusAndLaterOnesMoveItTheWayPressed) {
    EXPECT_EQ(Focused(), "") << "no focus shows before a key is used";
    // Puts the focus on a known button, so the path below does not depend on which control the
    // first key would pick.
    FocusNavigator::Focus(a);
    struct Step {
        KeyCode key;
        const char* expected;
    };
    // The path is A, B, B, D, C, A, A: once round the grid, with a repeated key at the right edge
    // and at the top to show that the focus does not wrap to the other side.
    const Step steps[] = {
        {KeyCode::RightArrow, "B"}, {KeyCode::RightArrow, "B"},  // nothing further right: it stays
        {KeyCode::DownArrow, "D"},  {KeyCode::LeftArrow, "C"},
        {KeyCode::UpArrow, "A"},    {KeyCode::UpArrow, "A"},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.expected);
    }
    EXPECT_TRUE(clicks.empty()) << "moving presses nothing";
}

TEST_F(FocusGrid, ReturnPressesTheFocusedControlOnlyAndATapPutsTheFocusAway) {
    Key(KeyCode::Return);  // no focus yet: the first press only shows it
    EXPECT_TRUE(clicks.empty());
    // An assertion, because the rest of the test makes sense only if that first key really showed
    // a focus.
    ASSERT_NE(Focused(), "");
    FocusNavigator::Focus(d);
    Key(KeyCode::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"D"}));
    // This is where A lies, while the focus is on D: the tap must press what is under it and not
    // the focused control.
    Tap({-300, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"D", "A"}));
    EXPECT_EQ(Focused(), "") << "a tap hides the focus";
}

TEST_F(FocusGrid, ControlsThatATapCannotReachAreSkipped) {
    // A popup-like panel over the top row, a disabled button and one off screen.
    Canvas& over = MakeCanvas(10);
    // The picture reaches from 150 to 450 in height and across the full width, hiding A and B,
    // which lie between 200 and 400. It is not a button itself, so it blocks them without becoming
    // a candidate.
    Picture("cover", over.rectTransform(), {0, 300}, {1080, 300});
    c->SetInteractable(false);
    // The canvas is 1080 wide, so a centre at 2000 is far outside the screen.
    Button& off = MakeButton("Off", {2000, -300});
    (void)off;
    StepFrames(1);
    std::vector<FocusNavigator::Candidate> all;
    FocusNavigator::Candidates(all);
    std::vector<std::string> names;
    for (const auto& cand : all) names.push_back(cand.selectable->sceneObject().name);
    // A and B are covered, C is not interactable and Off is out of view, which leaves D.
    EXPECT_EQ(names, (std::vector<std::string>{"D"}));
    // With nothing focused yet, this key only shows the focus, on the one control available. The
    // second press is the one that tries to move.
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "D");
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "D") << "the covered buttons above cannot take the focus";
}

TEST_F(FocusGrid, TheArrowsDoNothingWhileNavigationIsOff) {
    FocusNavigator::Focus(a);
    // Switched off only after the focus was set: the focus stays where it is, and just the keys
    // lose their effect.
    FocusNavigator::enabled = false;
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(clicks.empty());
}

// A slider uses the side arrows for its value, so only up and down can lead the focus away from
// it.
TEST_F(FocusGrid, SideArrowsStepAFocusedSliderThroughItsRange) {
    Image& track = Picture("Volume", canvas.rectTransform(), {0, 0}, {400, 60});
    Slider& slider = track.sceneObject().AddComponent<Slider>();
    slider.SetRange(0, 1);
    slider.SetValue(0.5f);
    StepFrames(1);
    FocusNavigator::Focus(&slider);
    Key(KeyCode::RightArrow);
    // One press moves the value by a tenth of the range 0 to 1; the two presses to the left below
    // take it from 0.6 to 0.4.
    EXPECT_NEAR(slider.value(), 0.6f, 1e-5f);
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    EXPECT_NEAR(slider.value(), 0.4f, 1e-5f);
    Key(KeyCode::Return);
    EXPECT_NEAR(slider.value(), 0.4f, 1e-5f) << "Return leaves a slider where it is";
    // The slider sits in the middle, so A and B are equally far above it and the tie goes to the
    // one created first.
    Key(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "A") << "up leaves the slider (the earlier of two equally near controls)";
}
