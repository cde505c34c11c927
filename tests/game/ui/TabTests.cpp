/*
 * Builds a bar of three tabs and checks which page, colours, sounds and analytics events a
 * selection brings. Each TabButton points to its TabView, icon and page, and the view remembers
 * the selected tab. The bar makes a first selection by itself in the first frame, so each test
 * starts with one click sound already played. Sounds are counted on the audio source, events are
 * collected through a connection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/audio/UIAudioManager.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/Consent.h"
#include "game/ui/TabButton.h"
#include "game/ui/TabView.h"
#include "tests/engine/ui/UiFixture.h"

namespace wl::test {
namespace {

// The three colours differ from each other and from white, so a comparison tells which of them was
// applied.
const Color OFF{0.5f, 0.5f, 0.5f, 1};
const Color ICON_OFF{0.2f, 0.2f, 0.2f, 1};
const Color OWN{0.1f, 0.6f, 0.9f, 1};

// A bar of three tabs named Coins, Gems and Boats, each with a picture, an icon and a page.
class Tabs : public UiGame {
protected:
    Tabs() {
        GrantConsent();
        logged = AnalyticsManager::sent.Connect([this](const AnalyticsEvent& e) { events.push_back(e.name); });
        SceneObject& audio = SceneObject::Create("UI Audio");
        clicks = &audio.AddComponent<AudioSource>();
        audio.AddComponent<UIAudioManager>().clickSounds = {AudioClip::Silent("click", 1)};

        engine().BeginConstruction();
        Canvas& canvas = MakeCanvas();
        RectTransform& bar = Element("Bar", canvas.rectTransform());
        view = &bar.sceneObject().AddComponent<TabView>();
        for (const char* name : {"Coins", "Gems", "Boats"}) {
            Image& back = Picture(name, bar);
            // Set before the TabButton is added, so it is the colour the tab finds and must later
            // restore. The icon is left white for the same purpose.
            back.SetColor(OWN);
            Image& icon = Picture("Icon", back.rectTransform());
            TabButton& tab = back.sceneObject().AddComponent<TabButton>();
            tab.tabView = view;
            tab.offColor = OFF;
            tab.offColorIcon = ICON_OFF;
            tab.iconImage = &icon;
            // The pages hang under the canvas, not under the bar, and are reached through this
            // pointer alone.
            tab.tabPage = &Element(std::string(name) + " Page", canvas.rectTransform()).sceneObject();
            tabs.push_back(&tab);
        }
        engine().EndConstruction();
        StepFrames(1);
    }

    // Counts the one-shots still playing. The tests step only a few frames, so no click has ended
    // and the number equals all clicks so far.
    int Clicks() const { return clicks->playingOneShots(); }
    int PagesShown() const {
        int shown = 0;
        for (TabButton* t : tabs) shown += t->tabPage->activeSelf() ? 1 : 0;
        return shown;
    }

    TabView* view = nullptr;
    std::vector<TabButton*> tabs;
    AudioSource* clicks = nullptr;
    std::vector<std::string> events;
    // Declared after `events`, so it is destroyed first and the handler cannot write to a vector
    // that is gone.
    ScopedConnection logged;
};

TEST_F(Tabs, TheBarSelectsItsFirstTabWithOneClickAndGreysTheOthersOut) {
    EXPECT_EQ(view->currentlySelected.get(), tabs[0]);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(PagesShown(), 1);
    EXPECT_TRUE(tabs[0]->tabPage->activeSelf());
    EXPECT_EQ(tabs[0]->sceneObject().GetComponent<Image>()->color(), OWN) << "its own colour back";
    for (int i : {1, 2}) {
        EXPECT_FALSE(tabs[i]->selected);
        EXPECT_EQ(tabs[i]->sceneObject().GetComponent<Image>()->color(), OFF);
        EXPECT_EQ(tabs[i]->iconImage->color(), ICON_OFF);
    }
}

TEST_F(Tabs, ClickingSwitchesPagesAndAlwaysLogsButTheSelectedTabMakesNoSound) {
    StepFrames(1);  // a tap comes in a later frame than the bar's first selection
    tabs[2]->Click();
    // One sound from the bar's own first selection and one from this click.
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(PagesShown(), 1);
    EXPECT_TRUE(tabs[2]->tabPage->activeSelf());
    EXPECT_EQ(tabs[0]->sceneObject().GetComponent<Image>()->color(), OFF);
    EXPECT_EQ(tabs[2]->iconImage->color(), Color::white()) << "the icon's colour from creation";

    tabs[2]->Click();
    EXPECT_EQ(Clicks(), 2);
    EXPECT_TRUE(tabs[2]->selected);
    // Two clicks, two events: the second click on the same tab is logged as well, while the bar's
    // first selection is not.
    EXPECT_EQ(events, (std::vector<std::string>{"tabButtonSwitch_Boats", "tabButtonSwitch_Boats"}));
}

}  // namespace
}  // namespace wl::test
