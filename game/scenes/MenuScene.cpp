#include "game/scenes/MenuScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasAnimHandler.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UiBuild.h"

namespace wl {
namespace {
constexpr int MENU_CANVAS_ORDER = 20;
const Color INK{0.1f, 0.2f, 0.35f, 1};

SceneObject& Panel(const char* name, RectTransform& root, MainMenu& menu, void (MainMenu::*toggle)()) {
    Image& back = ui::Picture(name, root, {0, 60}, {940, 1300}, InterfaceSprites::PANEL, {0.95f, 0.97f, 1, 0.97f});
    RectTransform& rt = back.rectTransform();
    ui::Label("Heading", rt, {0, 560}, {800, 140}, name, 84, INK);
    Button& close = ui::MakeButton("Close", rt, {0, -540}, {320, 140}, "Close", {0.85f, 0.4f, 0.35f, 1});
    Ref<MainMenu> m = &menu;
    close.onClick.Add(Delegate<>::FromCallable([m, toggle] {
        if (m) (m.get()->*toggle)();
    }));
    return back.sceneObject();
}

void Build() {
    Canvas& canvas = Canvas::Create("Menu Canvas");
    canvas.sortingOrder = MENU_CANVAS_ORDER;
    RectTransform& root = RectTransform::Create("Main Menu", &canvas.rectTransform());
    root.StretchToParent();
    SceneObject& menuObj = root.sceneObject();
    menuObj.AddComponent<CanvasGroup>();
    menuObj.AddComponent<CanvasAnimHandler>();

    Text& title = ui::Label("Title", root, {0, 600}, {1000, 260}, "Wakeline", 190, {1, 1, 1, 1});
    ui::Label("Shadow", title.rectTransform(), {8, -10}, {1000, 260}, "Wakeline", 190, {0.1f, 0.25f, 0.45f, 0.6f});

    RectTransform& bar = ui::Rect("Upgrade Bar", root, {-20, -860}, {700, 120});
    bar.sceneObject().tag = "UpgradesBar";
    ui::Picture("Back", bar, {0, 0}, {700, 120}, InterfaceSprites::PANEL, {1, 1, 1, 0.8f}).raycastTarget = false;
    ui::Label("Text", bar, {0, 0}, {660, 100}, "Upgrades", 56, INK);

    auto& menu = menuObj.AddComponent<MainMenu>();
    menu.title = &title.rectTransform();

    RectTransform& buttons = ui::Rect("Buttons", root, {0, -160}, {1000, 1000});
    buttons.sceneObject().AddComponent<CanvasGroup>();
    menu.buttons = &buttons.sceneObject();
    struct Entry {
        const char* name;
        Vector2 at;
        Vector2 size;
        const char* icon;
        void (MainMenu::*press)();
    };
    const Entry entries[] = {
        {"Start", {0, 260}, {520, 220}, InterfaceSprites::PLAY, &MainMenu::OnClickStart},
        {"Boats", {-250, 0}, {240, 200}, InterfaceSprites::BOAT, &MainMenu::OnClickInventory},
        {"Store", {0, 0}, {240, 200}, InterfaceSprites::COIN, &MainMenu::OnClickStore},
        {"Upgrades", {250, 0}, {240, 200}, InterfaceSprites::ARROW, &MainMenu::OnClickUpgrades},
        {"Options", {-250, -240}, {240, 200}, InterfaceSprites::GEAR, &MainMenu::OnClickOptions},
        {"Leaderboard", {0, -240}, {240, 200}, InterfaceSprites::TROPHY, &MainMenu::OnClickLeaderboard},
        {"Gallery", {250, -240}, {240, 200}, InterfaceSprites::STAR, &MainMenu::OnClickGallery},
    };
    Ref<MainMenu> m = &menu;
    for (const Entry& e : entries) {
        Button& b = ui::MakeButton(e.name, buttons, e.at, e.size, e.name, {0.25f, 0.55f, 0.85f, 1}, e.icon);
        auto press = e.press;
        b.onClick.Add(Delegate<>::FromCallable([m, press] {
            if (m) (m.get()->*press)();
        }));
        if (std::string(e.name) == "Start") menu.startButton = &b;
    }

    menu.inventory = &Panel("Boats", root, menu, &MainMenu::OnClickInventory);
    menu.store = &Panel("Store", root, menu, &MainMenu::OnClickStore);
    menu.upgrades = &Panel("Upgrades", root, menu, &MainMenu::OnClickUpgrades);
    menu.options = &Panel("Options", root, menu, &MainMenu::OnClickOptions);
}

}  // namespace

void MenuScene::Register() { SceneManager::Register(NAME, BUILD_INDEX, [](Scene) { Build(); }); }

}  // namespace wl
