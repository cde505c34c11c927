// The gallery: GalleryUI's panel timings and its scroll to the chosen boat on
// a list of its own, and the shipped gallery scene reached from the menu.
#include <gtest/gtest.h>

#include "engine/input/InputBackend.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameApp.h"
#include "game/economy/BoatItem.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/scenery/RotateOverTime.h"
#include "game/scenes/GalleryScene.h"
#include "game/scenes/StorePanels.h"
#include "game/ui/GalleryUI.h"
#include "game/ui/MainMenu.h"
#include "kit/economy/InventoryItemWidget.h"
#include "tests/engine/ui/UiFixture.h"

namespace wl::test {
namespace {

// The close button's resting height. GalleryUI parks the button 250 lower, at -1050, while the
// gallery is closed, so the tests below compare with CLOSE_Y - 250 as well.
constexpr float CLOSE_Y = -800;
constexpr float ELASTICITY = 0.25f;

// A gallery panel over a list of ten boats, "boat0" to "boat9", one a row.
class GalleryPanel : public UiGame {
protected:
    // Failures here use EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor cannot do. The whole tree is built and GalleryUI's pointers are filled in before
    // EndConstruction, and the first frames run only after that.
    GalleryPanel() {
        EXPECT_TRUE(RegisterGame({}).empty());
        engine().BeginConstruction();
        Canvas& canvas = MakeCanvas();
        RectTransform& root = Element("Gallery", canvas.rectTransform(), {0, 0}, {1080, 1920});
        panel = &Element("Panel", root, {0, -300}, {1000, 900});
        RectTransform& list = Element("List", *panel, {0, 0}, {940, 760});
        content = &Element("Content", list, {0, 0}, {0, 3600});
        // Hung from its top edge, so an anchored y of 0 shows the first row and a larger y brings
        // later rows up into view. The scroll test relies on both.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        auto& rows = content->sceneObject().AddComponent<GridLayoutGroup>();
        rows.cellSize = StorePanels::BOAT_CELL;
        rows.spacing = {20, 20};
        rows.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        // With one column, child i is the row of "boat" plus i, which lets the scroll test find a
        // row by the number in its key.
        rows.constraintCount = 1;
        scroll = &list.sceneObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        // A value other than 0, so that the tests can tell the spring being switched off during a
        // scroll from the spring put back afterwards.
        scroll->elasticity = ELASTICITY;
        scroll->SetContent(content);
        for (int i = 0; i < 10; ++i) {
            SceneObject& entry = Instantiate(StorePanels::BoatEntry(), &content->transform());
            entry.GetComponentInChildren<economy::InventoryItemWidget>(true)->SetDefinitionKey("boat" + std::to_string(i));
        }
        button = &Element("Open", root, {0, -780});
        close = &Element("Close", root, {0, CLOSE_Y});
        gallery = &root.sceneObject().AddComponent<GalleryUI>();
        gallery->inventoryPanel = panel;
        gallery->galleryButton = button;
        gallery->galleryCloseButton = close;
        engine().EndConstruction();
        StepFrames(2);
    }
    float PanelScale() const { return panel->transform().localScale().y; }

    RectTransform* panel = nullptr;
    RectTransform* content = nullptr;
    RectTransform* button = nullptr;
    RectTransform* close = nullptr;
    ScrollRect* scroll = nullptr;
    GalleryUI* gallery = nullptr;
};

// Samples each animation just before and just after it should act. Opening is checked at 0.85,
// 1.05 and 1.75 s after the click, closing at 0.25, 0.65 and 1.05 s. Changing one step shifts all
// the later samples of that half.
TEST_F(GalleryPanel, StartsClosedThenOpensAndClosesOnItsTimings) {
    EXPECT_FLOAT_EQ(PanelScale(), 0);
    EXPECT_FLOAT_EQ(close->anchoredPosition().y, CLOSE_Y - 250) << "the close button waits below";
    // The resting height is remembered although the button already sits 250 below it; the rise has
    // to end there.
    EXPECT_FLOAT_EQ(gallery->origClosePosY, CLOSE_Y);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(gallery->origElasticity, ELASTICITY);

    gallery->OnClickGallery();
    StepSeconds(0.85f);
    EXPECT_FLOAT_EQ(close->anchoredPosition().y, CLOSE_Y - 250) << "the close button rises after 0.9 s";
    EXPECT_NEAR(button->transform().localScale().x, 0, 0.02f) << "the open button shrinks away in 0.8 s";
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(PanelScale(), 1) << "grown in 1 s";
    EXPECT_TRUE(gallery->open());
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(close->anchoredPosition().y, CLOSE_Y);

    // The same call closes this time, because the panel is fully grown.
    gallery->OnClickGallery();
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(PanelScale(), 1) << "the panel waits 0.3 s before it shrinks";
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(PanelScale(), 0);
    EXPECT_FLOAT_EQ(close->anchoredPosition().y, CLOSE_Y - 250);
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
    EXPECT_FALSE(gallery->open());
}

// What a click does depends on how far the panel has grown. At a scale of 0.9 or less a second
// click starts the opening over instead of closing, so the close button must still end at its
// resting height.
TEST_F(GalleryPanel, APressWhileThePanelGrowsOpensItAgain) {
    gallery->OnClickGallery();
    StepSeconds(0.05f);
    // Guards the setup: with a panel grown further than this, the second click would no longer
    // test the reopening case.
    ASSERT_LE(PanelScale(), 0.9f);
    gallery->OnClickGallery();
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(PanelScale(), 1);
    EXPECT_TRUE(gallery->open());
    EXPECT_NEAR(button->transform().localScale().x, 0, 0.01f) << "not closed: the open button stays away";
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(close->anchoredPosition().y, CLOSE_Y);
}

// Of the ten rows, boat6 to boat9 are the last four and leave the list where it is. boat5 is the
// last one that scrolls, so boat5 and boat6 test both sides of the limit. "none" matches no row.
TEST_F(GalleryPanel, ScrollsToTheChosenBoatUnlessItIsAmongTheLastFour) {
    struct Case {
        const char* chosen;
        bool scrolls;
    };
    for (const Case& c : {Case{"boat2", true}, Case{"boat5", true}, Case{"boat6", false}, Case{"boat9", false},
                          Case{"none", false}}) {
        SCOPED_TRACE(c.chosen);
        // A static shared by the whole game, so it is set before each opening rather than left
        // from the case before.
        PlayerTemplateManager::currentKey = c.chosen;
        // Back to the top, since an earlier case may have left the list scrolled and the checks
        // below expect to start from 0.
        content->SetAnchoredPosition({0, 0});
        StepFrames(1);
        gallery->OpenPanel();
        StepSeconds(0.25f);
        EXPECT_FLOAT_EQ(scroll->elasticity, ELASTICITY) << "the scroll waits 0.3 s";
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
        // Now 0.35 s after opening, just past the 0.3 s wait, so the scroll is under way.
        StepSeconds(0.1f);
        EXPECT_FLOAT_EQ(scroll->elasticity, c.scrolls ? 0 : ELASTICITY) << "no spring while the list scrolls";
        StepSeconds(0.85f);
        EXPECT_FLOAT_EQ(scroll->elasticity, ELASTICITY) << "restored after the scroll";
        if (c.scrolls) {
            // The chosen row has come up from below the view to 250 under its top (380 above its centre).
            RectTransform& row = RectTransform::Of(content->transform().children()[std::stoul(c.chosen + 4)]->sceneObject());
            // Shows that the list really moved, apart from where it stopped.
            EXPECT_GT(content->anchoredPosition().y, 300);
            // Content y plus row y is the row's place measured from the top of the view, and 380,
            // half the list's height of 760, turns that into a distance from its centre. A row at
            // -1000 needs the content at 750: 750 - 1000 + 380 = 130, which is 380 - 250.
            EXPECT_NEAR(content->anchoredPosition().y + row.anchoredPosition().y + 380, 380 - 250, 2);
        } else {
            EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
        }
        int chosen = 0;
        for (BoatItem* item : FindObjectsOfType<BoatItem>()) chosen += item->selected ? 1 : 0;
        EXPECT_EQ(chosen, std::string(c.chosen) == "none" ? 0 : 1) << "each item refreshed";
        gallery->ClosePanel();
        // Long enough for the closing animations to finish, so the next case opens from a closed
        // panel.
        StepSeconds(1.1f);
    }
}

// The shipped scene, from the menu and back.
class ShippedGallery : public HeadlessGame {
protected:
    ShippedGallery() {
        Screen::SetResolution(1080, 1920);
        EXPECT_TRUE(RegisterGame({}).empty());
        StartGame({});
        EXPECT_TRUE(StepUntil([] { return MainMenu::ready; }, 600));
    }
    // The menu's gallery button pressed: the gallery scene, or null when it did not open.
    GalleryUI* Enter() {
        Named("Gallery")->Press();
        // Gives up after 300 frames and returns null, so callers check the result before using it.
        if (!StepUntil([] { return SceneManager::GetActiveScene().name() == GalleryScene::NAME; }, 300)) return nullptr;
        StepFrames(2);
        return FindObjectOfType<GalleryUI>();
    }
    // Matches the exact object name and returns the first button found, or null.
    static Button* Named(const std::string& name) {
        for (Button* b : FindObjectsOfType<Button>())
            if (b->sceneObject().name == name) return b;
        return nullptr;
    }
};

TEST_F(ShippedGallery, TheMenusGalleryButtonOpensItAndItsBackButtonReturnsToTheMenu) {
    ASSERT_NE(Named("Gallery"), nullptr);
    Named("Gallery")->Press();
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name() == GalleryScene::NAME; }, 300));
    StepFrames(2);
    const auto boats = EconomyManager::catalog->ItemsWithTag(EconomyManager::TAG_BOAT);
    const auto turning = FindObjectsOfType<RotateOverTime>();
    EXPECT_EQ(turning.size(), boats.size()) << "every boat on the water";
    // The product is tested because a zero in either factor would leave the boat still.
    for (RotateOverTime* t : turning) EXPECT_GT(t->amt.z * t->rate, 0) << "turning";
    std::size_t owned = 0;
    for (const auto* boat : boats) owned += EconomyManager::IsItemOwned(boat) ? 1 : 0;
    EXPECT_EQ(FindObjectsOfType<BoatItem>(true).size(), owned) << "the list holds the player's boats";

    GalleryUI* gallery = FindObjectOfType<GalleryUI>();
    ASSERT_NE(gallery, nullptr);
    Named("Gallery Button")->Press();
    StepSeconds(1.2f);
    EXPECT_TRUE(gallery->open());
    Named("Close Button")->Press();
    StepSeconds(1.1f);
    EXPECT_FALSE(gallery->open());

    Named("Exit")->Press();
    // The scene's name is checked along with the static ready flag, because the flag by itself
    // does not say which scene is active.
    ASSERT_TRUE(StepUntil([] { return MainMenu::ready && SceneManager::GetActiveScene().name() == "Main"; }, 600));
}

TEST_F(ShippedGallery, EscClosesTheListThenLeavesForTheMenu) {
    GalleryUI* gallery = Enter();
    ASSERT_NE(gallery, nullptr);
    // The key is released and a frame passes before returning, so a second call counts as a new
    // press and not as the first one still held.
    const auto esc = [this] {
        InputBackend::Key(KeyCode::Escape, true);
        StepFrames(1);
        InputBackend::Key(KeyCode::Escape, false);
        StepFrames(1);
    };
    Named("Gallery Button")->Press();
    StepSeconds(1.2f);
    ASSERT_TRUE(gallery->open());
    esc();
    StepSeconds(1.1f);
    EXPECT_FALSE(gallery->open()) << "the first press closes the list";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), GalleryScene::NAME);
    esc();
    EXPECT_TRUE(StepUntil([] { return MainMenu::ready && SceneManager::GetActiveScene().name() == "Main"; }, 600));
}

// Whatever the window's shape, the gallery shows its back arrow, its title,
// its Boats button and the open list with its Close button whole and
// tappable, and the water reaches every corner of the window.
TEST_F(ShippedGallery, EveryWindowShapeShowsItsControlsAndWaterToTheEdges) {
    GalleryUI* gallery = Enter();
    ASSERT_NE(gallery, nullptr);

    // Reads the screen size at each call, so it follows the resolution changes in the loop below.
    // A corner exactly on the edge still counts as inside.
    const auto wholeOnScreen = [](RectTransform& rt) {
        for (const Vector2& c : rt.GetCorners())
            if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::width()) ||
                c.y > static_cast<float>(Screen::height()))
                return false;
        return true;
    };
    const auto tappable = [](SceneObject& o) {
        Graphic* hit = EventSystem::Raycast(RectTransform::Of(o).position());
        // The ray may hit a child, such as a button's label, so the walk goes up through the
        // parents until it meets the object. With no hit the loop does not run and the answer is
        // false.
        for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (&t->sceneObject() == &o) return true;
        return false;
    };
    // The water renderers drawn at this quality, as boxes on the sea's plane.
    const auto onWater = [](Vector2 screen) {
        const Ray ray = Camera::main()->ScreenPointToRay(Vector3(screen, 0));
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
            const std::string& name = r->sceneObject().name;
            const bool water = name.find("Water") != std::string::npos || name.find("Sea") != std::string::npos;
            if (!water || !r->isActiveAndEnabled()) continue;
            const Bounds b = r->worldBounds();
            // A ray almost parallel to the water's plane would make the division below blow up.
            if (std::abs(ray.direction.z) < 1e-6f) continue;
            // Distance along the ray to the plane at the box's centre z. From z = -10 with a
            // direction z of 0.5 to a plane at 0, that is 10 / 0.5 = 20.
            const Vector3 p = ray.GetPoint((b.center.z - ray.origin.z) / ray.direction.z);
            if (std::abs(p.x - b.center.x) <= b.extents.x && std::abs(p.y - b.center.y) <= b.extents.y) return true;
        }
        return false;
    };

    // The same running scene is resized from shape to shape, landscape first and then portrait, so
    // the layout must adapt without a reload.
    for (const Vector2 size : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{1366, 768}, Vector2{720, 1280},
                               Vector2{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
        // Lets the layout settle at the new size before anything is measured.
        StepFrames(3);
        const auto shown = [&](std::initializer_list<const char*> names) {
            for (const char* name : names) {
                SceneObject* o = nullptr;
                for (RectTransform* rt : FindObjectsOfType<RectTransform>())
                    if (rt->sceneObject().name == name) o = &rt->sceneObject();
                // Inside a lambda this leaves only the lambda: the remaining names of that call
                // are skipped, but the test goes on with the next step.
                ASSERT_NE(o, nullptr) << name;
                EXPECT_TRUE(wholeOnScreen(RectTransform::Of(*o))) << name;
                // Titles and panels need only fit; the tap check is for objects that carry a
                // Button.
                if (o->GetComponent<Button>()) {
                    EXPECT_TRUE(tappable(*o)) << name;
                }
            }
        };
        shown({"Exit", "Title", "Gallery Button"});
        gallery->OpenPanel();
        // The close button comes to rest last, within 1.75 s of opening, so all the controls are
        // in place by now.
        StepSeconds(2);
        shown({"Exit", "Title", "Inventory Panel", "Close Button"});
        gallery->ClosePanel();
        StepSeconds(1.2f);
        // Checks the four corners and the middles of the left and right edges, with the list
        // closed again. At 1280x720 the two middles are (0, 360) and (1280, 360).
        for (const Vector2 corner : {Vector2{0, 0}, Vector2{size.x, 0}, Vector2{0, size.y}, size,
                                     Vector2{0, size.y / 2}, Vector2{size.x, size.y / 2}})
            EXPECT_TRUE(onWater(corner)) << "water at " << corner.x << "," << corner.y;
    }
}

}  // namespace
}  // namespace wl::test
