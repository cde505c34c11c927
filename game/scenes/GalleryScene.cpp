/*
 * Registers a scene builder that lays out a turning display of boats and the interface over it.
 * When the scene is built, BuildWorld goes first with camera, both waters, light and one model per
 * boat in the economy catalog. BuildInterface follows with the title, the buttons and the boat
 * list, and wires them to a GalleryUI component. The two halves share no objects: the world takes
 * its colours from the tuning and its boats from EconomyManager's catalog, which has to be set
 * before the build for any boat to appear.
 */
#include "game/scenes/GalleryScene.h"

#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/BoatInventoryManager.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/run/PortraitFraming.h"
#include "game/run/WaterQuality.h"
#include "game/scenery/RotateOverTime.h"
#include "game/scenes/Art.h"
#include "game/scenes/StorePanels.h"
#include "game/scenes/Tuning.h"
#include "game/ui/BackKey.h"
#include "game/ui/FocusFrame.h"
#include "game/ui/GalleryUI.h"
#include "game/ui/UiBuild.h"

namespace wl {
namespace {

const Color INK{0.1f, 0.2f, 0.35f, 1};
const Color BUTTON{0.25f, 0.55f, 0.85f, 1};
// Leaves 30 units of the 1000 wide panel free on either side of the list.
constexpr Vector2 LIST_SIZE{940, 760};
// Where the boats float: rows of three in the upper part of the view, clear
// of the open panel, a little larger than on a run.
constexpr int COLUMNS = 3;
constexpr float COLUMN_GAP = 5.2f;
constexpr float FIRST_ROW_Y = 11.5f;
// Negative because rows run down the view: boats 0 to 2 float at 11.5, boats 3 to 5 at 4.5, boats
// 6 to 8 at -2.5.
constexpr float ROW_GAP = -7;
constexpr float BOAT_SCALE = 1.2f;
// Each boat starts turned a little further than the last, so they never line up.
constexpr float START_YAW_STEP = 50;

// The boats come last, so leaving early for want of a catalog still gives a lit sea with a camera.
void BuildWorld(const Tuning& t) {
    SceneObject& camObj = SceneObject::Create("Main Camera");
    camObj.tag = "MainCamera";
    camObj.transform().SetPosition({0, -9, -32});
    camObj.transform().SetEulerAngles({-14, 0, 0});
    auto& cam = camObj.AddComponent<Camera>();
    cam.backgroundColor = t.scenery.water;
    // Framed like the run: a wide window shows more sea at the sides.
    camObj.AddComponent<PortraitFraming>().referenceFieldOfView = cam.fieldOfView;

    auto& water = SceneObject::Create("Water Quality").AddComponent<WaterQuality>();
    // Both seas are built here, and WaterQuality holds a pointer to each, so neither may be
    // destroyed on its own while that component still uses it.
    water.highQuality = &Art::SeaObject("Water", t.scenery.water, "Water");
    water.lowQuality = &Art::SeaObject("Water Simple", t.scenery.water, "SimpleWater");

    SceneObject& sun = SceneObject::Create("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();
    Art::ApplyLighting();

    const economy::Catalog* catalog = EconomyManager::catalog.get();
    if (!catalog) return;
    // Counts the boats placed, not the catalog entries looked at, so the grid closes up over a
    // boat that is left out.
    int i = 0;
    for (const economy::ItemDefinition* boat : catalog->ItemsWithTag(EconomyManager::TAG_BOAT)) {
        const Template* model = Resources::Load(std::string(PlayerTemplateManager::MODEL_FOLDER) + "/" + boat->key);
        // A boat without a model is passed over before i moves on, so the next one takes its place
        // instead of leaving a gap.
        if (!model) continue;
        SceneObject& holder = SceneObject::Create("Boat " + boat->key);
        // Centres the row on x = 0: with three columns the remainders 0, 1 and 2 become -1, 0 and
        // 1, which puts the boats at -5.2, 0 and 5.2.
        const float column = static_cast<float>(i % COLUMNS) - (COLUMNS - 1) / 2.0f;
        holder.transform().SetPosition(
            {column * COLUMN_GAP, FIRST_ROW_Y + ROW_GAP * static_cast<float>(i / COLUMNS), 0});
        holder.transform().SetLocalScale(Vector3(BOAT_SCALE));
        // The turn is about z, the same axis RotateOverTime uses below: boat 0 starts at 0
        // degrees, boat 1 at 50, boat 2 at 100.
        holder.transform().SetEulerAngles({0, 0, START_YAW_STEP * static_cast<float>(i)});
        auto& turn = holder.AddComponent<RotateOverTime>();
        turn.amt = {0, 0, GalleryScene::TURN_RATE};
        // The model starts in the holder's own pose and hangs under it, so position, scale and
        // turning are all set on the holder and a model needs nothing prepared for the gallery.
        Instantiate(*model, holder.transform().position(), holder.transform().rotation(), &holder.transform());
        ++i;
    }
}

// The controls are made first and the GalleryUI that works them afterwards, because it needs their
// rects and they need its methods as click targets.
void BuildInterface() {
    Canvas& canvas = Canvas::Create("Gallery Canvas");
    // The whole portrait layout fits any window; a wide one has sea either side.
    canvas.scaleMode = CanvasScaleMode::Expand;
    RectTransform& root = ui::Stretched("Gallery", canvas.rectTransform());
    SceneObject& o = root.sceneObject();

    // A soft shadow under the title keeps it clear on the bright water.
    ui::Label("Title Shadow", root, {6, 792}, {900, 160}, "Gallery", 120, {0.1f, 0.25f, 0.45f, 0.6f});
    ui::Label("Title", root, {0, 800}, {900, 160}, "Gallery", 120);
    Button& exit = ui::MakeButton("Exit", root, {-400, 800}, {200, 150}, "", BUTTON, InterfaceSprites::ARROW);
    RectTransform::Of(exit.sceneObject()).transform().SetLocalEulerAngles({0, 0, 180});  // the arrow points back

    Button& open = ui::MakeButton("Gallery Button", root, {0, -780}, {400, 170}, "Boats", BUTTON, InterfaceSprites::BOAT);

    Image& back = ui::Picture("Inventory Panel", root, {0, -300}, {1000, 960}, InterfaceSprites::PANEL,
                              {0.95f, 0.97f, 1, 1});
    RectTransform& panel = back.rectTransform();
    ui::Label("Heading", panel, {0, 410}, {800, 110}, "Your boats", 72, INK);
    // Centred 40 below the panel's middle, the 760 tall list reaches from -420 to 340, just under
    // the heading, whose box ends at 355.
    RectTransform::Of(StorePanels::BuildBoatList(panel, LIST_SIZE).sceneObject()).SetAnchoredPosition({0, -40});

    // A child of the root rather than of the panel, whose lower edge is at -780. Its area overlaps
    // that of the "Boats" button, so GalleryUI is given both rects along with the panel.
    Button& close = ui::MakeButton("Close Button", root, {0, -860}, {320, 130}, "Close", {0.85f, 0.4f, 0.35f, 1});

    GalleryUI& gallery = o.AddComponent<GalleryUI>();
    gallery.inventoryPanel = &panel;
    gallery.galleryButton = &RectTransform::Of(open.sceneObject());
    gallery.galleryCloseButton = &RectTransform::Of(close.sceneObject());
    exit.onClick.Add(&gallery, &GalleryUI::OnClickExit);
    open.onClick.Add(&gallery, &GalleryUI::OnClickGallery);
    close.onClick.Add(&gallery, &GalleryUI::ClosePanel);

    // Esc and the gamepad: back closes the list, then leaves the gallery.
    o.AddComponent<BackKey>();
    // The closer is handed to BackKey and may be called later, so it keeps a Ref and tests it
    // before use instead of holding a plain reference.
    Ref<GalleryUI> ui = &gallery;
    BackKey::AddCloser(gallery, [ui] {
        if (!ui) return;
        if (ui->open())
            ui->ClosePanel();
        else
            ui->OnClickExit();
    });
    FocusFrame::Build();
}

}  // namespace

void GalleryScene::Register(const Tuning& tuning) {
    // The builder keeps a reference to the tuning, not a copy, so the tuning must outlive every
    // load of this scene.
    SceneManager::Register(NAME, BUILD_INDEX, [&tuning](Scene) {
        BuildWorld(tuning);
        BuildInterface();
    });
}

}  // namespace wl
