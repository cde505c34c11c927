// How the panels look, through the shipped scenes driven by the development
// scenarios, measured from their laid-out rects: the graphics buttons' marks
// keep clear of their captions and the chosen one is filled; "Game Over"
// keeps clear of its card's edge; the cloud folder and saved games panels
// wholly cover the options panel they open over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"
#include "game/DevScenarios.h"
#include "game/GameApp.h"
#include "game/run/GameManager.h"
#include "game/ui/CloudFolderPanel.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionsMenu.h"
#include "game/ui/ScorePanel.h"
#include "kit/gameservices/SavedGameChooser.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

// Screen pixels of a laid-out rect.
Rect ScreenRect(RectTransform& rt) {
    // The bounds of all four corners, kept as the lowest corner plus a size, so x + width and y +
    // height are the far edges.
    const auto c = rt.GetCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The span in screen pixels that a one-line, centred text's words take.
std::pair<float, float> WordsSpan(Text& text) {
    const Rect r = ScreenRect(text.rectTransform());
    // Layout widths are in canvas units, and the canvas scale turns them into pixels. For a rect
    // from x = 100, 200 wide, and a line of 80 units at scale 2, half is 80 and the span runs from
    // 120 to 280. Only the first line is measured; at(0) throws if there is none.
    const float scale = text.rectTransform().canvas()->scaleFactor();
    const float half = text.layout().lines.at(0).width * scale * 0.5f;
    const float middle = r.x + r.width / 2;
    return {middle - half, middle + half};
}

// Touching ends do not count: 0 to 10 and 10 to 20 are apart.
bool Overlap(float a0, float a1, float b0, float b1) { return a0 < b1 && b0 < a1; }

class PanelLooks : public test::HeadlessGame {
protected:
    // Starts the game in a scenario and steps until its screen is shown. ASSERT_ macros return
    // from the function they stand in, so this must be void, and a failure here does not end the
    // calling test, which goes on to its own null checks.
    void Open(const char* scenario) {
        GameOptions options;
        options.devScenario = scenario;
        ASSERT_TRUE(RegisterGame(options).empty());
        StartGame(options);
        // The limit of 3000 turns a scenario that never shows its screen into a failure instead of
        // an endless wait.
        ASSERT_TRUE(StepUntil([] { return DevScenarios::screenShown; }, 3000)) << scenario;
    }
    // The first image of that name under the object, or null if there is none; callers assert
    // before they use it.
    static Image* Child(SceneObject& o, const std::string& name) {
        for (Image* image : o.GetComponentsInChildren<Image>(true))
            if (image->sceneObject().name == name) return image;
        return nullptr;
    }
};

TEST_F(PanelLooks, TheGraphicsButtonsMarksKeepClearOfTheirCaptionsAndOnlyTheChosenOneIsFilled) {
    Open("options");
    OptionsMenu* options = FindObjectOfType<OptionsMenu>();
    ASSERT_NE(options, nullptr);
    // Pixels per canvas unit; a distance multiplied by it holds at any window size.
    const float unit = RectTransform::Of(options->sceneObject()).canvas()->scaleFactor();
    // Each button gets its turn as the chosen one, so both gaining and losing the fill are seen.
    for (int chosen : {0, 2, 1}) {
        SCOPED_TRACE("chosen " + std::to_string(chosen));
        options->QualityToggle(chosen)->SetIsOn(true);
        // High asks first; the player says yes.
        if (chosen == 2) options->OnConfirmQualityWarning(nullptr);
        StepFrames(2);
        for (int i = 0; i < 3; ++i) {
            Toggle* t = options->QualityToggle(i);
            ASSERT_NE(t, nullptr);
            SCOPED_TRACE(t->sceneObject().name);
            EXPECT_EQ(t->isOn(), i == chosen);
            Text* caption = t->sceneObject().GetComponentInChildren<Text>();
            ASSERT_NE(caption, nullptr);
            const auto [from, to] = WordsSpan(*caption);
            for (const char* mark : {"Checkmark", "Shine"}) {
                Image* image = Child(t->sceneObject(), mark);
                ASSERT_NE(image, nullptr) << mark;
                const Rect r = ScreenRect(image->rectTransform());
                // Widening the mark on both sides demands this gap whichever side the words are
                // on. At scale 2 a mark from 100 to 140 becomes 80 to 160: words that start at 160
                // pass, at 159 they fail.
                const float room = 10 * unit;
                EXPECT_FALSE(Overlap(r.x - room, r.x + r.width + room, from, to)) << mark << " touches the caption";
            }
            // The fill has to be found on the unchosen buttons as well, where it is expected
            // inactive rather than absent.
            Image* fill = Child(t->sceneObject(), "Chosen");
            ASSERT_NE(fill, nullptr);
            EXPECT_EQ(fill->isActiveAndEnabled(), i == chosen) << "the chosen one alone is filled";
        }
    }
}

TEST_F(PanelLooks, GameOverKeepsClearOfItsCardsEdgeAndOfTheTrophy) {
    Open("tally");
    StepSeconds(4);  // the title bounces in and settles
    ScorePanel* score = ScorePanel::Instance;
    ASSERT_NE(score, nullptr);
    Text* title = score->titlePanel->sceneObject().GetComponentInChildren<Text>();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->text(), "Game Over");
    ASSERT_TRUE(GameManager::Instance && GameManager::Instance->losePanel);
    Image* card = Child(*GameManager::Instance->losePanel, "Card");
    ASSERT_NE(card, nullptr);
    const Rect c = ScreenRect(card->rectTransform());
    const Rect trophy = ScreenRect(*score->leaderboardRT);
    const float unit = card->rectTransform().canvas()->scaleFactor();
    const auto [from, to] = WordsSpan(*title);
    // Both gaps are measured from the words, not from the title's rect, whose size can differ from
    // theirs. At scale 0.5 they come to 30 pixels on the right and 15 on the left, where the
    // trophy is expected.
    EXPECT_GE(c.x + c.width - to, 60 * unit) << "room between the words and the card's right edge";
    EXPECT_GE(from - (trophy.x + trophy.width), 30 * unit) << "room between the trophy and the words";
}

// The front panel covers the options panel, its top edge included.
class PanelsOverTheOptions : public PanelLooks, public ::testing::WithParamInterface<const char*> {};

TEST_P(PanelsOverTheOptions, CoverItWholly) {
    Open(GetParam());
    StepSeconds(1);
    MainMenu* menu = FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->options && menu->options->activeInHierarchy());
    // One body serves both scenarios: whichever panel is current is the front one, and null from
    // both means that neither opened.
    SceneObject* front = CloudFolderPanel::current() ? &CloudFolderPanel::current()->sceneObject()
                         : gameservices::SavedGameChooser::current()
                             ? &gameservices::SavedGameChooser::current()->sceneObject()
                             : nullptr;
    ASSERT_NE(front, nullptr);
    Image* panel = Child(*front, "Panel");
    ASSERT_NE(panel, nullptr);
    const Rect over = ScreenRect(panel->rectTransform());
    const Rect under = ScreenRect(RectTransform::Of(*menu->options));
    // Half a pixel of slack absorbs rounding at each edge. y grows upwards, so y + height is the
    // top edge.
    EXPECT_LE(over.x, under.x + 0.5f);
    EXPECT_LE(over.y, under.y + 0.5f);
    EXPECT_GE(over.x + over.width, under.x + under.width - 0.5f);
    EXPECT_GE(over.y + over.height, under.y + under.height - 0.5f) << "the options panel shows above it";
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelsOverTheOptions, ::testing::Values("cloud-folder", "savedgames"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dash goes: cloud-folder becomes cloudfolder.
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace wl
