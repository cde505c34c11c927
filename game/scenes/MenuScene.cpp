/*
 * Builds the main menu in code each time its scene is loaded: title, upgrade bar, a grid of
 * buttons, and the panels for boats, store, upgrades and options. Build makes the root and its
 * MainMenu component first, then hands that component pointers to the parts as they are made,
 * while clicks travel back through delegates to MainMenu or to the component that owns a control.
 * Small helpers make the repeated pieces, such as pages, tab bars, toggles, sliders and video
 * offers. The idle animations find their targets by object name and property name, so the names
 * given in Build and the paths in the clips have to change together. Register makes the animated
 * text properties known before it registers the builder.
 */
#include "game/scenes/MenuScene.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/audio/SoundBank.h"
#include "game/economy/TemporaryUpgrade.h"
#include "game/offers/RewardedAd.h"
#include "game/economy/UpgradeUI.h"
#include "game/offers/RewardedCurrency.h"
#include "game/scenery/RandomAnimOffset.h"
#include "game/scenery/TextMaterialProps.h"
#include "game/services/CloudSaveButton.h"
#include "game/ui/CloudFolderPanel.h"
#include "game/scenes/StorePanels.h"
#include "game/ui/CanvasAnimHandler.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionsMenu.h"
#include "game/ui/PreventMultipleClicks.h"
#include "game/ui/TabButton.h"
#include "game/ui/TabView.h"
#include "game/ui/UiBuild.h"

namespace wl {
namespace {
// Above the run counters, whose canvas has order 1, and below the frame-rate readout at 900.
constexpr int MENU_CANVAS_ORDER = 20;
const Color INK{0.1f, 0.2f, 0.35f, 1};
// Used beyond the tabs as well: the slider fills and the lower buttons of the options panel take
// this colour too.
const Color TAB_ON{0.25f, 0.55f, 0.85f, 1};
const Color TAB_OFF{0.55f, 0.6f, 0.68f, 1};
const Color TAB_ICON_OFF{0.8f, 0.82f, 0.86f, 1};
const Color OFFER{0.14f, 0.3f, 0.42f, 1};
const Color ACCENT{1.0f, 0.8f, 0.2f, 1};
const Color CHOSEN_FILL{1.0f, 0.85f, 0.4f, 1};
// The pages of a panel sit between its tab bar and its close button.
constexpr Vector2 PAGE_AT{0, -40};
// With its centre at -40 a page reaches from -470 to 390, and -470 is exactly the top edge of the
// panel's close button, so a taller page would run under it.
constexpr Vector2 PAGE_EXTENT{900, 860};
constexpr float TAB_BAR_Y = 440;
// A free coins or gems video can be watched once every ten minutes.
constexpr float VIDEO_OFFER_REST = 600;

// A slow sway of the title and a breath of the buttons while the menu waits.
std::shared_ptr<const AnimatorController> IdleController() {
    // Built on the first call and shared by later loads of the menu. That works because the clip
    // refers to its targets by name and holds no pointer into a scene.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto clip = std::make_shared<AnimationClip>("Menu Idle", 6.0f, ClipWrap::Loop);
        AnimationCurve sway;
        // Degrees about z: 2 one way at 1.5 seconds, 2 the other way at 4.5. The first and last
        // keys are equal, here and in the curves below, so the loop closes without a jump.
        sway.AddKey(0, 0);
        sway.AddKey(1.5f, 2);
        sway.AddKey(4.5f, -2);
        sway.AddKey(6, 0);
        clip->AddFloatCurve("Title", "localEulerAngles.z", sway);
        AnimationCurve swell;  // the title's letters fill out a little at the top of each sway
        swell.AddKey(0, 0.01f);
        swell.AddKey(1.5f, 0.12f);
        swell.AddKey(3, 0.01f);
        swell.AddKey(4.5f, 0.12f);
        swell.AddKey(6, 0.01f);
        // The property belongs to TextMaterialProps, so the object called "Title" must carry that
        // component, and the property has to be registered beforehand, as Register does.
        clip->AddFloatCurve("Title", TextMaterialProps::FACE_DILATION_PROPERTY, swell);
        AnimationCurve breath;
        breath.AddKey(0, 1);
        breath.AddKey(3, 1.02f);
        breath.AddKey(6, 1);
        // x and y share one curve so the buttons keep their proportions. The scale goes on the
        // group as a whole, which leaves the icons inside free to bob by their own animators.
        clip->AddFloatCurve("Buttons", "localScale.x", breath);
        clip->AddFloatCurve("Buttons", "localScale.y", breath);
        auto c = std::make_shared<AnimatorController>();
        c->AddBool(MainMenu::IDLE_PARAMETER);
        // "Still" has no clip. The one bool moves the controller both ways, so whoever sets the
        // parameter starts and stops the idle motion without naming a state.
        c->AddState("Still");
        c->AddState("Idle", clip).loop = true;
        c->AddTransition("Still", "Idle").When(AnimatorCondition::Bool(MainMenu::IDLE_PARAMETER, true));
        c->AddTransition("Idle", "Still").When(AnimatorCondition::Bool(MainMenu::IDLE_PARAMETER, false));
        return c;
    }();
    return controller;
}

// Each menu button's icon bobs on its own; every icon starts at a random point
// of the bob, so the row of icons never pulses in step.
std::shared_ptr<const AnimatorController> IconIdleController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto clip = std::make_shared<AnimationClip>("Icon Idle", 2.4f, ClipWrap::Loop);
        AnimationCurve bob;
        bob.AddKey(0, 1);
        bob.AddKey(1.2f, 1.08f);
        bob.AddKey(2.4f, 1);
        // The empty path means the animator's own object, so the same clip serves any icon
        // whatever it is called or wherever it hangs.
        clip->AddFloatCurve("", "localScale.x", bob);
        clip->AddFloatCurve("", "localScale.y", bob);
        auto c = std::make_shared<AnimatorController>();
        c->AddFloat(RandomAnimOffset::OFFSET_PARAMETER);
        AnimatorState& idle = c->AddState("Idle", clip);
        idle.loop = true;
        // The controller is shared, but its parameter values belong to each animator. Reading the
        // start point from a parameter is what lets icons with the same clip run out of step.
        idle.cycleOffsetParameter = RandomAnimOffset::OFFSET_PARAMETER;
        return c;
    }();
    return controller;
}

// Looks through the button's direct children for one named "Icon" and gives it an animator of its
// own. A button made without an icon is left as it is.
void AddIconIdle(Button& button) {
    for (Transform* part : button.transform().children()) {
        SceneObject& icon = part->sceneObject();
        if (icon.name != "Icon") continue;
        Animator& animator = icon.AddComponent<Animator>();
        // Unscaled time keeps the icons moving at the same pace when the game's time scale is
        // changed or set to zero.
        animator.useUnscaledTime = true;
        animator.SetController(IconIdleController());
        icon.AddComponent<RandomAnimOffset>().anim = &animator;
    }
}

RectTransform& Page(const char* name, RectTransform& panel) { return ui::Rect(name, panel, PAGE_AT, PAGE_EXTENT); }

// A tab bar over a panel's pages: one tab per (name, icon, page), the first selected when it wakes.
void TabBar(RectTransform& panel, const std::vector<std::pair<const char*, const char*>>& tabs,
            const std::vector<RectTransform*>& pages) {
    RectTransform& bar = ui::Rect("Tab Bar", panel, {0, TAB_BAR_Y}, {860, 110});
    TabView& view = bar.sceneObject().AddComponent<TabView>();
    // The bar is shared out evenly: two tabs get 430 each, with centres at -215 and 215, and
    // buttons 414 wide so that 16 units stay free between them.
    const float width = 860.0f / static_cast<float>(tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const Vector2 at{-430 + width * (static_cast<float>(i) + 0.5f), 0};
        Button& b = ui::MakeButton(tabs[i].first, bar, at, {width - 16, 100}, tabs[i].first, TAB_ON, tabs[i].second);
        TabButton& tab = b.sceneObject().AddComponent<TabButton>();
        tab.tabView = &view;
        // Tabs and pages are matched by index, and the lengths are not compared: pages needs an
        // entry for each tab, in the same order.
        tab.tabPage = &pages[i]->sceneObject();
        tab.offColor = TAB_OFF;
        tab.offColorIcon = TAB_ICON_OFF;
        // The tab needs the icon's Image as well as the button, and the button's child named
        // "Icon" is where it is found.
        for (Transform* part : b.transform().children())
            if (part->sceneObject().name == "Icon") tab.iconImage = part->sceneObject().GetComponent<Image>();
        b.onClick.Add(&tab, &TabButton::Click);
    }
}

// A store offer of a fixed amount of coins or gems for a video; the amount is
// the rewarded videos' own, shown once the offer wakes.
void VideoOffer(RectTransform& page, const char* name, Vector2 at, const char* icon, const char* caption,
                RewardedCurrencyType type, const char* restId) {
    // The offer component sits on this backing picture, so the text, the button and the logic form
    // one object that can be placed on any page.
    Image& back = ui::Picture(name, page, at, {860, 220}, InterfaceSprites::PANEL, OFFER);
    RectTransform& rt = back.rectTransform();
    ui::Picture("Icon", rt, {-330, 0}, {140, 140}, icon).raycastTarget = false;
    Text& amount = ui::Label("Amount", rt, {-20, 35}, {420, 80}, "0", 60, ACCENT);
    ui::Label("Caption", rt, {-20, -40}, {420, 70}, caption, 40);
    Button& watch =
        ui::MakeButton("Watch", rt, {300, 0}, {220, 120}, "Watch", {0.25f, 0.7f, 0.35f, 1}, InterfaceSprites::PLAY);
    RewardedCurrency& offer = back.sceneObject().AddComponent<RewardedCurrency>();
    offer.type = type;
    offer.amtText = &amount;
    watch.onClick.Add(&offer, &RewardedCurrency::OnClick);
    // While the offer rests, the button shows the time left in place of its icon and caption.
    Text& left = ui::Label("Countdown", watch.rectTransform(), {0, 0}, {200, 100}, "10:00", 52);
    PreventMultipleClicks& rest = PreventMultipleClicks::AddTo(watch, VIDEO_OFFER_REST);
    rest.showCountDown = true;
    // The coins and gems offers pass different ids, so watching one video does not put the other
    // offer to rest.
    rest.timeLeftPrefId = restId;
    rest.countdown = &left;
    rest.showOnTimer.push_back(&left.rectTransform());
    // Picks the button's parts by name. The countdown is a child of the same button by now, but
    // its name matches neither test, so it stays out of the hidden list.
    for (Transform* part : watch.transform().children())
        if (part->sceneObject().name == "Icon" || part->sceneObject().name == "Caption")
            rest.hideOnTimer.push_back(&RectTransform::Of(part->sceneObject()));
}

// Both pages are filled before the tab bar is made, since the bar takes pointers to them. The two
// offers are 220 tall and 260 apart, which leaves 40 between them.
void BuildStorePanel(RectTransform& panel) {
    RectTransform& shop = Page("Shop", panel);
    StorePanels::BuildStore(shop, PAGE_EXTENT);
    RectTransform& videos = Page("Free", panel);
    VideoOffer(videos, "Rewarded Coins", {0, 200}, InterfaceSprites::COIN, "coins for a video",
               RewardedCurrencyType::Coins, "rewarded-coins");
    VideoOffer(videos, "Rewarded Gems", {0, -60}, InterfaceSprites::GEM, "gems for a video",
               RewardedCurrencyType::Gems, "rewarded-gems");
    TabBar(panel, {{"Shop", InterfaceSprites::BOAT}, {"Free", InterfaceSprites::PLAY}}, {&shop, &videos});
}

// A single page without a tab bar, placed like the pages of the other panels, so the list stays
// clear of the close button in the same way.
void BuildBoatsPanel(RectTransform& panel) {
    RectTransform& page = Page("Boats", panel);
    StorePanels::BuildBoatList(page, PAGE_EXTENT);
}

// One upgrade row to a page. The page list at the end must follow the order of the tabs: coins
// first, then gems.
void BuildUpgradesPanel(RectTransform& panel) {
    RectTransform& coins = Page("Coins", panel);
    StorePanels::BuildUpgradeRow(coins, UpgradeType::CoinsPerPickup, {0, 100});
    RectTransform& gems = Page("Gems", panel);
    StorePanels::BuildUpgradeRow(gems, UpgradeType::GemsPerPickup, {0, 100});
    TabBar(panel, {{"Coins", InterfaceSprites::COIN}, {"Gems", InterfaceSprites::GEM}}, {&coins, &gems});
}

// The box takes the taps, and the fill, mark and shine are closed to raycasts so they can't catch
// one first. The checkmark is the toggle's own graphic, while the fill and the shine are marked
// with OptionsMenu's tags, so dropping a tag would cut the menu off from that part.
Toggle& MakeToggle(const std::string& name, RectTransform& parent, Vector2 at, const std::string& caption) {
    Image& box = ui::Picture(name, parent, at, {260, 110}, InterfaceSprites::BUTTON, {0.85f, 0.88f, 0.92f, 1});
    Toggle& toggle = box.sceneObject().AddComponent<Toggle>();
    toggle.SetTargetGraphic(&box);
    RectTransform& rt = box.rectTransform();
    // The chosen one is filled gold; its mark sits in the left end, clear of the caption.
    Image& chosen = ui::Picture("Chosen", rt, {0, 0}, {240, 92}, InterfaceSprites::BUTTON, CHOSEN_FILL);
    chosen.raycastTarget = false;
    chosen.sceneObject().tag = OptionsMenu::CHOSEN_TAG;
    // Centred at -96 and 44 wide, the mark ends at -74, and the caption's box starts at -56, so
    // the two stay 18 units apart.
    Image& mark = ui::Picture("Checkmark", rt, {-96, 0}, {44, 44}, InterfaceSprites::CHECK, INK);
    mark.raycastTarget = false;
    toggle.SetGraphic(&mark);
    Image& shine = ui::Picture("Shine", rt, {-96, 0}, {58, 58}, InterfaceSprites::STAR, {1, 1, 1, 0.6f});
    shine.raycastTarget = false;
    shine.sceneObject().tag = OptionsMenu::SHINE_TAG;
    ui::Label("Caption", rt, {32, 0}, {176, 90}, caption, 38, INK);
    return toggle;
}

// The track is both the slider's target graphic and the parent of fill and handle. Those two
// ignore raycasts, so a press anywhere along the slider lands on the track.
Slider& MakeSlider(const std::string& name, RectTransform& parent, Vector2 at) {
    Image& track = ui::Picture(name, parent, at, {600, 50}, InterfaceSprites::PANEL, {0.75f, 0.8f, 0.88f, 1});
    Slider& slider = track.sceneObject().AddComponent<Slider>();
    slider.SetTargetGraphic(&track);
    RectTransform& rt = track.rectTransform();
    Image& fill = ui::Picture("Fill", rt, {0, 0}, {600, 50}, InterfaceSprites::PANEL, TAB_ON);
    fill.raycastTarget = false;
    // The slider sets the fill's and the handle's anchors; their sizes are
    // added to the anchored area, so the fill adds nothing and the round
    // handle only reaches 10 past the track's 50 above and below.
    fill.rectTransform().SetSizeDelta({0, 0});
    slider.SetFillRect(&fill.rectTransform());
    // The height of 20 is added to the track's 50 and gives 70, equal to the width, which keeps
    // the circle round. Changing the track's height means changing this figure too.
    Image& handle = ui::Picture("Handle", rt, {0, 0}, {70, 20}, InterfaceSprites::CIRCLE, {1, 1, 1, 1});
    handle.raycastTarget = false;
    slider.SetHandleRect(&handle.rectTransform());
    return slider;
}

// Controls first and the panel's component last, so it finds them wired when it wakes.
void BuildOptionsPanel(RectTransform& panel) {
    SceneObject& o = panel.sceneObject();
    // On the panel's own object, next to the OptionsMenu added below, which is given a test clip
    // for the effects volume.
    o.AddComponent<AudioSource>();
    ui::Label("Quality", panel, {0, 430}, {800, 70}, "Graphics", 52, INK);
    RectTransform& qualities = ui::Rect("Quality Toggles", panel, {0, 340}, {860, 120});
    ToggleGroup& group = qualities.sceneObject().AddComponent<ToggleGroup>();
    const char* names[] = {"Low", "Medium", "High"};
    std::vector<Toggle*> toggles;
    // The centres fall at -290, 0 and 290, so toggles 260 wide have 30 between them. The position
    // in the names array is also the number passed to OnToggleQuality: Low is 0, Medium 1, High 2.
    for (int i = 0; i < 3; ++i) {
        Toggle& t = MakeToggle(names[i], qualities, {-290.0f + 290.0f * static_cast<float>(i), 0}, names[i]);
        // The shared group ties the three together as one choice. The zen toggle below joins no
        // group and switches on its own.
        t.SetGroup(&group);
        toggles.push_back(&t);
    }
    ui::Label("Music Label", panel, {0, 220}, {800, 70}, "Music", 52, INK);
    Slider& music = MakeSlider("Music", panel, {0, 150});
    ui::Label("Effects Label", panel, {0, 60}, {800, 70}, "Effects", 52, INK);
    Slider& sfx = MakeSlider("Effects", panel, {0, -10});
    Toggle& zen = MakeToggle("Zen Mode", panel, {-220, -130}, "Zen");
    Button& zenInfo = ui::MakeButton("Zen Info", panel, {0, -130}, {110, 110}, "?", {0.4f, 0.6f, 0.85f, 1});
    Button& controls = ui::MakeButton("Controls", panel, {220, -130}, {300, 110}, "Controls", {0.4f, 0.6f, 0.85f, 1});
    Button& credits = ui::MakeButton("Credits", panel, {-220, -290}, {360, 120}, "Credits", TAB_ON);
    Button& privacy = ui::MakeButton("Privacy", panel, {220, -290}, {360, 120}, "Privacy", TAB_ON);
    // This last row reaches down to -465, and the panel's close button starts at -470, so another
    // row needs the ones above it moved up.
    Button& cloudSaves = ui::MakeButton("Cloud Saves", panel, {-220, -415}, {360, 100}, "Cloud saves", TAB_ON);
    Button& cloudFolder = ui::MakeButton("Cloud Folder", panel, {220, -415}, {360, 100}, "Cloud folder", TAB_ON);

    OptionsMenu& menu = o.AddComponent<OptionsMenu>();
    menu.gfxToggleGroup = &group;
    menu.musicSlider = &music;
    menu.sfxSlider = &sfx;
    menu.zenToggle = &zen;
    menu.sfxTestClip = SoundBank::Coin();  // the effect a player hears most
    // The index is captured by value because i is gone once the loop ends. The bool is dropped, so
    // the menu is told which toggle changed but not whether it went on or off.
    for (int i = 0; i < 3; ++i)
        toggles[static_cast<std::size_t>(i)]->onValueChanged.Add(Delegate<bool>::FromCallable([&menu, i](bool) {
            menu.OnToggleQuality(i);
        }));
    music.onValueChanged.Add(&menu, &OptionsMenu::OnSetMusicVolume);
    sfx.onValueChanged.Add(&menu, &OptionsMenu::OnSetSFXVolume);
    zen.onValueChanged.Add(&menu, &OptionsMenu::OnToggleZenMode);
    zenInfo.onClick.Add(&menu, &OptionsMenu::OnClickZenModeInfo);
    controls.onClick.Add(&menu, &OptionsMenu::OnClickControls);
    credits.onClick.Add(&menu, &OptionsMenu::OnCredits);
    privacy.onClick.Add(&menu, &OptionsMenu::OnPrivacy);
    // The component that opens the cloud saves sits on the button itself, unlike the handlers
    // above, which belong to the panel's OptionsMenu.
    CloudSaveButton& cloud = cloudSaves.sceneObject().AddComponent<CloudSaveButton>();
    cloudSaves.onClick.Add(&cloud, &CloudSaveButton::OpenCloudSaveUI);
    cloudFolder.onClick.Add(Delegate<>::FromCallable([] { CloudFolderPanel::Open(); }));
}

// The temporary "x2" coins offer in the upgrade bar.
void BuildTemporaryUpgrade(RectTransform& bar) {
    RectTransform& rt = ui::Rect("Temporary Upgrade", bar, {0, 0}, {140, 140});
    SceneObject& o = rt.sceneObject();
    RectTransform& icon = ui::Rect("Icon", rt, {0, 0}, {140, 140});
    // The group is on the icon's holder, so ring, fill and coin can be faded together while the
    // captions, the time panel and the video hint keep their own look.
    CanvasGroup& iconGroup = icon.sceneObject().AddComponent<CanvasGroup>();
    Image& ring = ui::Picture("Ring", icon, {0, 0}, {140, 140}, InterfaceSprites::RING, {1, 1, 1, 0.35f});
    // The faint ring is what gets pressed. The fill and the coin lie on the same spot and ignore
    // raycasts, so taps go through to it.
    Button& offer = ring.sceneObject().AddComponent<Button>();
    offer.SetTargetGraphic(&ring);
    Image& fill = ui::Picture("Fill", icon, {0, 0}, {140, 140}, InterfaceSprites::RING, ACCENT);
    fill.raycastTarget = false;
    // A radial fill starting at the top lets percentImage show a share of the ring: at a half, one
    // side of it is gold and the faint ring shows on the other.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = static_cast<int>(RadialOrigin::Top);
    ui::Picture("Coin", icon, {0, 0}, {80, 80}, InterfaceSprites::COIN).raycastTarget = false;
    // What the video gives, beside the coin: "×2 coins" over how long it lasts.
    Text& caption = ui::Label("Upgrade Label", rt, {-165, 20}, {190, 56}, TemporaryUpgrade::COINS_CAPTION, 40, INK);
    // The cast drops a part of a minute, so a length of 90 seconds would read "for 1 min". Lengths
    // in whole minutes are shown exactly.
    const int minutes = static_cast<int>(RewardedAd::BEFORE_LEVEL_SECONDS / 60);
    ui::Label("Upgrade Time", rt, {-165, -28}, {190, 44}, "for " + std::to_string(minutes) + " min", 30, INK);

    // Beside the words, over the bar's own caption while it shows.
    RectTransform& panel = ui::Rect("Time Panel", rt, {-270, 0}, {220, 80});
    // With the pivot on its right edge the panel spans -490 to -270, and the caption's box starts
    // at -260, so the time sits just left of the words and any extra width grows away from them.
    panel.SetPivot({1, 0.5f});
    ui::Picture("Back", panel, {0, 0}, {220, 80}, InterfaceSprites::PANEL, {0.1f, 0.2f, 0.35f, 0.9f}).raycastTarget =
        false;
    Text& time = ui::Label("Time", panel, {0, 0}, {200, 70}, "05:00", 44);
    Image& video = ui::Picture("Video Hint", rt, {0, 0}, {70, 70}, InterfaceSprites::PLAY, {1, 1, 1, 1});
    video.raycastTarget = false;

    TemporaryUpgrade& widget = o.AddComponent<TemporaryUpgrade>();
    widget.timeLabel = &time;
    widget.timePanel = &panel;
    widget.upgradeLabel = &caption;
    widget.percentImage = &fill;
    widget.iconGroup = &iconGroup;
    widget.doVideoAnim = true;
    widget.videoRT = &video.rectTransform();
    // OnClick wants the button that was pressed, so a lambda passes it along. Both references
    // point to components under the same widget object, not to locals of this function.
    offer.onClick.Add(Delegate<>::FromCallable([&widget, &offer] { widget.OnClick(offer); }));
}

// The toggle is the same MainMenu method that the matching menu button calls, so opening and
// closing run through one place and Close holds no state. The name serves as both object name and
// visible heading.
RectTransform& Panel(const char* name, RectTransform& root, MainMenu& menu, void (MainMenu::*toggle)()) {
    Image& back = ui::Picture(name, root, {0, 60}, {940, 1300}, InterfaceSprites::PANEL, {0.95f, 0.97f, 1, 1});
    RectTransform& rt = back.rectTransform();
    ui::Label("Heading", rt, {0, 560}, {800, 140}, name, 84, INK);
    Button& close = ui::MakeButton("Close", rt, {0, -540}, {320, 140}, "Close", {0.85f, 0.4f, 0.35f, 1});
    // The handler holds a Ref and tests it, so a click arriving after the menu component is gone
    // does nothing.
    Ref<MainMenu> m = &menu;
    close.onClick.Add(Delegate<>::FromCallable([m, toggle] {
        if (m) (m.get()->*toggle)();
    }));
    return rt;
}

void Build() {
    Canvas& canvas = Canvas::Create("Menu Canvas");
    canvas.scaleMode = CanvasScaleMode::Expand;
    canvas.sortingOrder = MENU_CANVAS_ORDER;
    RectTransform& root = RectTransform::Create("Main Menu", &canvas.rectTransform());
    root.StretchToParent();
    SceneObject& menuObj = root.sceneObject();
    menuObj.AddComponent<CanvasGroup>();
    menuObj.AddComponent<CanvasAnimHandler>();
    // The animator sits on the menu's root, so the clip's paths "Title" and "Buttons" mean direct
    // children of this object.
    menuObj.AddComponent<Animator>().SetController(IdleController());

    Text& title = ui::Label("Title", root, {0, 600}, {1000, 260}, "Wakeline", 190, {1, 1, 1, 1});
    title.sceneObject().AddComponent<TextMaterialProps>();
    // A child of the title rather than a sibling, so it turns along with the title's sway and
    // keeps its offset.
    ui::Label("Shadow", title.rectTransform(), {8, -10}, {1000, 260}, "Wakeline", 190, {0.1f, 0.25f, 0.45f, 0.6f});

    // Held by the bottom edge, on a tall window as on a wide one.
    RectTransform& bar = ui::Rect("Upgrade Bar", root, {-20, 100}, {700, 120});
    // Anchored to the middle of the bottom edge, the bar's height of 100 counts from there: being
    // 120 tall, it covers 40 to 160 above the edge.
    bar.SetAnchors({0.5f, 0}, {0.5f, 0});
    bar.sceneObject().tag = "UpgradesBar";
    ui::Picture("Back", bar, {0, 0}, {700, 120}, InterfaceSprites::PANEL, {1, 1, 1, 0.8f}).raycastTarget = false;
    ui::Label("Text", bar, {-205, 0}, {270, 100}, "Upgrades", 56, INK);
    RectTransform& offers = ui::Rect("Offers", bar, {220, 0}, {240, 140});
    BuildTemporaryUpgrade(offers);

    // Added before the buttons and panels because their click handlers need it. Its pointers to
    // them are filled in one by one further down.
    auto& menu = menuObj.AddComponent<MainMenu>();
    menu.title = &title.rectTransform();

    // The name is the path used in the idle clip, which scales this whole group.
    RectTransform& buttons = ui::Rect("Buttons", root, {0, -160}, {1000, 1000});
    buttons.sceneObject().AddComponent<CanvasGroup>();
    menu.buttons = &buttons.sceneObject();
    // One row describes one button, and press is the MainMenu method it runs. The caption comes
    // last and has a default, so rows whose name fits can leave it out.
    struct Entry {
        const char* name;
        Vector2 at;
        Vector2 size;
        const char* icon;
        void (MainMenu::*press)();
        const char* caption = nullptr;  // the name when none: a long name would not fit the button
    };
    const Entry entries[] = {
        {"Start", {0, 260}, {520, 220}, InterfaceSprites::PLAY, &MainMenu::OnClickStart},
        {"Boats", {-250, 0}, {240, 200}, InterfaceSprites::BOAT, &MainMenu::OnClickInventory},
        {"Store", {0, 0}, {240, 200}, InterfaceSprites::COIN, &MainMenu::OnClickStore},
        {"Upgrades", {250, 0}, {240, 200}, InterfaceSprites::ARROW, &MainMenu::OnClickUpgrades},
        {"Options", {-250, -240}, {240, 200}, InterfaceSprites::GEAR, &MainMenu::OnClickOptions},
        {"Leaderboard", {0, -240}, {240, 200}, InterfaceSprites::TROPHY, &MainMenu::OnClickLeaderboard, "Scores"},
        {"Gallery", {250, -240}, {240, 200}, InterfaceSprites::STAR, &MainMenu::OnClickGallery},
    };
    Ref<MainMenu> m = &menu;
    for (const Entry& e : entries) {
        // The caption changes the visible text and not the object's name: the leaderboard button
        // reads "Scores" but is still called "Leaderboard", which the test below relies on.
        Button& b = ui::MakeButton(e.name, buttons, e.at, e.size, e.caption ? e.caption : e.name,
                                   {0.25f, 0.55f, 0.85f, 1}, e.icon);
        // Copied out of the entry because the entries array ends with Build, while the handler
        // lives on with the button.
        auto press = e.press;
        b.onClick.Add(Delegate<>::FromCallable([m, press] {
            if (m) (m.get()->*press)();
        }));
        // The names are C strings, so one side is made a std::string to compare the letters
        // instead of the addresses.
        if (std::string(e.name) == "Start") menu.startButton = &b;
        // A second tap would start twice or open the scores twice.
        if (std::string(e.name) == "Start" || std::string(e.name) == "Leaderboard") PreventMultipleClicks::AddTo(b);
        // Has to follow MakeButton, because the icon it animates is looked up among the button's
        // finished children.
        AddIconIdle(b);
    }

    // Each of the four panels takes the same three steps: make the frame with its heading and
    // close button, fill it, then give its object to the menu. The method passed here must be the
    // one on the matching button above, or Close would act on another panel.
    RectTransform& boats = Panel("Boats", root, menu, &MainMenu::OnClickInventory);
    BuildBoatsPanel(boats);
    menu.inventory = &boats.sceneObject();
    RectTransform& store = Panel("Store", root, menu, &MainMenu::OnClickStore);
    BuildStorePanel(store);
    menu.store = &store.sceneObject();
    RectTransform& upgrades = Panel("Upgrades", root, menu, &MainMenu::OnClickUpgrades);
    BuildUpgradesPanel(upgrades);
    menu.upgrades = &upgrades.sceneObject();
    RectTransform& options = Panel("Options", root, menu, &MainMenu::OnClickOptions);
    BuildOptionsPanel(options);
    menu.options = &options.sceneObject();
}

}  // namespace

void MenuScene::Register() {
    // Must come before the first build, since the idle clip animates a text property by name and
    // that name has to be known by then.
    TextMaterialProps::RegisterAnimatedProperties();
    SceneManager::Register(NAME, BUILD_INDEX, [](Scene) { Build(); });
}

}  // namespace wl
