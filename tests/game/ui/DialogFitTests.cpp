// Every dialog, popup and panel of the game in the windows players have
// (a landscape window, a 1920x1080 full screen, a 1366x768 laptop), through
// the shipped scenes driven by the development scenarios: every control in
// view lies inside the window, and the arrow keys reach every control of the
// dialog on top from wherever the focus starts. And a first launch in a
// landscape window gets from the consent dialog to the menu with the mouse
// alone and with the keyboard alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputBackend.h"
#include "engine/render/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "game/DevScenarios.h"
#include "game/GameApp.h"
#include "game/services/AppConsent.h"
#include "game/services/MobileServicesManager.h"
#include "game/ui/FocusFrame.h"
#include "game/ui/MainMenu.h"
#include "kit/privacy/ConsentDialog.h"
#include "tests/support/Consent.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

struct Window {
    int w, h;
};

// What is on record at start: a returning player's answer (the fixture's),
// none (a first launch, so the consent dialog comes up), or every purpose allowed.
enum class Consent { Declined, None, Granted };

struct Case {
    const char* scenario;
    // The controls of the screen the scenario is about (scene object names),
    // each of which must be wholly in the window.
    std::vector<std::string> buttons;
    Consent consent = Consent::Declined;
};

std::string Name(const Window& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// The part of a control a player can see: its graphic's rect in screen
// pixels, cut to the scroll views around it. Empty when scrolled away.
bool VisibleRect(const CanvasItem& item, Rect& out) {
    const auto corners = item.rect->GetCorners();
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    if (item.clipped) {
        lo = glm::max(lo, item.clip.min());
        hi = glm::min(hi, item.clip.max());
    }
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return out.width > 0.5f && out.height > 0.5f;
}

struct Control {
    Selectable* selectable;
    Canvas* canvas;
    Rect rect;
};

// Every interactable control drawn now, with the canvas it is on.
std::vector<Control> Controls() {
    std::vector<Control> out;
    for (Canvas* canvas : Canvas::SortedRoots()) {
        if (canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
        for (const CanvasItem& item : canvas->items()) {
            if (!item.alive || !(item.alpha > 0.01f)) continue;
            auto* s = item.graphic->sceneObject().GetComponent<Selectable>();
            if (!s || !s->IsInteractable() || s->targetGraphic() != item.graphic) continue;
            Rect r;
            if (VisibleRect(item, r)) out.push_back({s, canvas, r});
        }
    }
    return out;
}

class DialogsInWindows : public test::HeadlessGame, public ::testing::WithParamInterface<std::tuple<Case, Window>> {
protected:
    void Open() {
        const auto& [c, window] = GetParam();
        if (c.consent == Consent::None) Prefs::DeleteKey(AppConsent::StorageKey);
        if (c.consent == Consent::Granted) test::StoreConsent();
        Screen::SetResolution(window.w, window.h);
        GameOptions options;
        options.devScenario = c.scenario;
        ASSERT_TRUE(RegisterGame(options).empty());
        StartGame(options);
        ASSERT_TRUE(StepUntil([] { return DevScenarios::screenShown; }, 3000)) << c.scenario;
        StepFrames(2);
    }
};

TEST_P(DialogsInWindows, EveryControlIsInsideTheWindowAndTheFocusReachesEveryControlOnTop) {
    Open();
    const auto& [c, window] = GetParam();
    const std::vector<Control> controls = Controls();
    ASSERT_FALSE(controls.empty());
    const auto inside = [&](const Rect& r) {
        return r.x >= -1 && r.y >= -1 && r.x + r.width <= static_cast<float>(window.w) + 1 &&
               r.y + r.height <= static_cast<float>(window.h) + 1;
    };
    for (const std::string& name : c.buttons) {
        int found = 0;
        for (const Control& k : controls) {
            if (k.selectable->sceneObject().name != name) continue;
            ++found;
            EXPECT_TRUE(inside(k.rect)) << name << " on " << k.canvas->sceneObject().name << " at (" << k.rect.x
                                        << ", " << k.rect.y << ") size " << k.rect.width << "x" << k.rect.height;
        }
        EXPECT_GT(found, 0) << name << " is not drawn";
    }
    // Nothing else is cut by the window's edge: a control with its middle in
    // the window has all of itself there (one waiting beyond the edge is hidden).
    for (const Control& k : controls) {
        const float x = k.rect.x + k.rect.width / 2, y = k.rect.y + k.rect.height / 2;
        if (x < 0 || y < 0 || x > static_cast<float>(window.w) || y > static_cast<float>(window.h)) continue;
        EXPECT_TRUE(inside(k.rect)) << k.selectable->sceneObject().name << " on " << k.canvas->sceneObject().name;
    }

    // The dialog on top: the front canvas with a control a tap reaches.
    std::vector<FocusNavigator::Candidate> reachable;
    FocusNavigator::Candidates(reachable);
    ASSERT_FALSE(reachable.empty()) << "nothing a tap could press";
    Canvas* top = nullptr;
    for (const Control& k : controls)
        for (const auto& r : reachable)
            if (r.selectable == k.selectable) top = k.canvas;  // controls run back to front
    ASSERT_NE(top, nullptr);
    // The controls of the dialog on top are those of the front canvas a tap reaches.
    // Walk the focus from the first key press in every direction from every control it reaches.
    FocusNavigator::Hide();
    FocusNavigator::Move({0, -1});
    std::set<Selectable*> seen;
    std::vector<Selectable*> queue;
    if (Selectable* first = FocusNavigator::focused()) queue.push_back(first);
    while (!queue.empty()) {
        Selectable* at = queue.back();
        queue.pop_back();
        if (!seen.insert(at).second) continue;
        for (const Vector2 direction : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)}) {
            FocusNavigator::Focus(at);
            FocusNavigator::Move(direction);
            if (Selectable* next = FocusNavigator::focused(); next && !seen.contains(next)) queue.push_back(next);
        }
    }
    for (const Control& k : controls) {
        const bool tappable = std::any_of(reachable.begin(), reachable.end(),
                                          [&](const auto& r) { return r.selectable == k.selectable; });
        if (k.canvas != top || !tappable) continue;
        EXPECT_TRUE(seen.contains(k.selectable))
            << k.selectable->sceneObject().name << " on " << top->sceneObject().name << " is out of the focus's reach";
    }
}

const Case CASES[] = {
    {"consent", {"Toggle", "Notice Link", "Confirm"}, Consent::None},
    {"privacy-notice", {"Back"}, Consent::None},
    {"privacy", {"Toggle", "Notice Link", "Confirm"}, Consent::Granted},
    {"options", {"Close", "Low", "Medium", "High", "Music", "Effects", "Privacy", "Cloud Saves", "Cloud Folder"}},
    {"credits", {"Confirm"}},
    {"store", {"Close", "Shop", "Free", "Purchase Button"}},
    {"upgrades", {"Close", "Coins", "Gems", "Purchase Button"}},
    {"boats", {"Close", "Boat Entry (Clone)"}},
    {"tally", {"Play Again", "Menu", "Back To Menu Button"}},
    {"rating", {"Rate", "Later", "No Thanks", "Feedback"}},
    {"gift", {"Confirm"}, Consent::Granted},
    {"signin", {"Sign In", "Cancel"}},
    {"leaderboard", {"Score", "Distance", "Close"}},
    {"savedgames", {"Choose", "Delete", "Close"}},
    {"cloud-folder", {"Choice 1", "Close"}},
};

INSTANTIATE_TEST_SUITE_P(Screens, DialogsInWindows,
                         ::testing::Combine(::testing::ValuesIn(CASES),
                                            ::testing::Values(Window{1280, 720}, Window{1920, 1080},
                                                              Window{1366, 768})),
                         [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param).scenario) + "_" +
                                                Name(std::get<1>(info.param));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The first launch in a landscape window, full screen on a 1920x1080 monitor
// and on a 1366x768 laptop, played with the mouse alone or the keyboard
// alone, from the consent dialog to the menu.
class FirstLaunchInALandscapeWindow : public test::HeadlessGame, public ::testing::WithParamInterface<Window> {
protected:
    void SetUp() override {
        Prefs::DeleteKey(AppConsent::StorageKey);
        Screen::SetResolution(GetParam().w, GetParam().h);
        GameOptions options;
        ASSERT_TRUE(RegisterGame(options).empty());
        StartGame(options);
        ASSERT_TRUE(StepUntil([] { return Dialog() != nullptr && MainMenu::ready; }, 1200));
        StepFrames(2);
    }
    static privacy::ConsentDialog* Dialog() {
        return privacy::ConsentDialog::open > 0 ? FindObjectOfType<privacy::ConsentDialog>() : nullptr;
    }
    void Key(KeyCode key) {
        InputBackend::Key(key, true);
        StepFrames(1);
        InputBackend::Key(key, false);
        StepFrames(1);
    }
    void Click(Selectable& s) {
        const auto corners = s.rectTransform().GetCorners();
        const Vector2 middle = (corners[0] + corners[2]) * 0.5f;
        InputBackend::SetMousePosition(middle);
        InputBackend::MouseButton(0, true);
        StepFrames(1);
        InputBackend::MouseButton(0, false);
        StepFrames(1);
    }
    bool AtTheMenu() {
        return StepUntil([] { return Dialog() == nullptr && MainMenu::ready && FindObjectOfType<MainMenu>(); }, 600);
    }
    // The focus frame is drawn round the focused control, in front of the dialog.
    void ExpectFrameOn(Selectable& s) {
        FocusFrame* frame = FindObjectOfType<FocusFrame>();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->shown());
        EXPECT_EQ(FocusNavigator::focused(), &s);
        Canvas* front = nullptr;
        for (Canvas* c : Canvas::SortedRoots())
            if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay && !c->items().empty()) front = c;
        EXPECT_EQ(front, RectTransform::Of(frame->sceneObject()).canvas()) << "the frame is hidden under a canvas";
    }
};

TEST_P(FirstLaunchInALandscapeWindow, TheMouseAloneSwitchesAToggleOnAndSaves) {
    privacy::ConsentDialog* dialog = Dialog();
    Click(*dialog->FindToggle(MobileServicesManager::ADVERTISING_TOGGLE)->toggle);
    EXPECT_TRUE(dialog->FindToggle(MobileServicesManager::ADVERTISING_TOGGLE)->isOn());
    Click(*dialog->confirmButton);
    ASSERT_TRUE(AtTheMenu());
    EXPECT_EQ(Prefs::GetString(AppConsent::StorageKey),
              R"({"advertisingConsent":1,"analyticsConsent":2,"notificationConsent":2})");
}

// Esc cannot leave a first launch's dialog without an answer: it takes the
// focus to "Save my choices", so Return then saves what the toggles show.
TEST_P(FirstLaunchInALandscapeWindow, TheKeyboardAloneReachesEveryToggleAndEscLeadsToTheSaveButton) {
    privacy::ConsentDialog* dialog = Dialog();
    // From the first key press, up to the top and down through every row, switching each on.
    Key(KeyCode::DownArrow);
    for (int i = 0; i < 8; ++i) Key(KeyCode::UpArrow);
    ExpectFrameOn(*dialog->toggles.front()->toggle);
    for (const auto& row : dialog->toggles) {
        ASSERT_EQ(FocusNavigator::focused(), row->toggle.get()) << row->id;
        Key(KeyCode::Return);
        EXPECT_TRUE(row->isOn()) << row->id;
        Key(KeyCode::DownArrow);
    }
    Key(KeyCode::Escape);
    ASSERT_EQ(Dialog(), dialog) << "not dismissible: Esc leaves it open";
    ExpectFrameOn(*dialog->confirmButton);
    Key(KeyCode::Return);
    ASSERT_TRUE(AtTheMenu());
    EXPECT_EQ(Prefs::GetString(AppConsent::StorageKey),
              R"({"advertisingConsent":1,"analyticsConsent":1,"notificationConsent":1})");
    EXPECT_FALSE(FindObjectOfType<MainMenu>()->options->activeSelf()) << "Esc did nothing under the dialog";
}

INSTANTIATE_TEST_SUITE_P(Windows, FirstLaunchInALandscapeWindow,
                         ::testing::Values(Window{1280, 720}, Window{1920, 1080}, Window{1366, 768}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace wl
