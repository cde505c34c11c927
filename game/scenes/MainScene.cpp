#include "game/scenes/MainScene.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/meshes/ProceduralMeshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SetFXSourceVolume.h"
#include "game/audio/SoundBank.h"
#include "game/audio/UIAudioManager.h"
#include "game/economy/BoatPictures.h"
#include "game/economy/EconomyManager.h"
#include "game/services/SavedGameManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/hazards/EnemySpawner.h"
#include "game/hazards/MeterCounter.h"
#include "game/hazards/PickupUpgradeCounter.h"
#include "game/hazards/ScoreText.h"
#include "game/offers/AdManager.h"
#include "game/offers/RewardedAd.h"
#include "game/player/DisableCameraTouchOverUI.h"
#include "game/run/FpsCounter.h"
#include "game/run/GameManager.h"
#include "game/run/PhaseManager.h"
#include "game/run/PortraitFraming.h"
#include "game/services/LogManager.h"
#include "game/services/NotificationManager.h"
#include "game/services/ReviewManager.h"
#include "game/run/WaterQuality.h"
#include "game/scenery/SetInteractiveShaderEffects.h"
#include "game/services/LeaderboardManager.h"
#include "game/scenery/Cloud.h"
#include "game/scenery/Float.h"
#include "game/scenery/Sun.h"
#include "game/scenery/WorldCanvas.h"
#include "game/scenery/WorldCanvasScale.h"
#include "game/scenes/Art.h"
#include "game/scenes/GameLayers.h"
#include "game/scenes/StorePanels.h"
#include "game/scenes/Templates.h"
#include "game/scenes/Tuning.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/DestroyDuplicateAnalyticsManager.h"
#include "game/services/MobileServicesManager.h"
#include "game/ui/GroupAlpha.h"
#include "game/ui/OptionsManager.h"
#include "game/ui/RunPanels.h"

namespace wl {
namespace {

// Owns the ripple camera's target for as long as the scene lives.
class RippleTexture : public Component {
public:
    std::unique_ptr<RenderTexture> texture = std::make_unique<RenderTexture>(256, 256, 0, "Ripples");
};

// Keeps the score text beside the distance current while a run is on: the
// figure the run would end with now. The run's score itself is only written
// at the game over, so a run left for the menu scores nothing.
class LiveScore : public Component {
public:
    void OnUpdate() override {
        if (!GameManager::Instance || !GameManager::Instance->playing) return;
        if (auto* text = GetComponent<Text>())
            text->SetText(std::to_string(GameManager::ScoreOf(GameManager::meters, GameManager::coinsThisRun)));
    }
};

SceneObject& Tagged(const char* name, const char* tag, Transform* parent) {
    SceneObject& o = SceneObject::Create(name, parent);
    o.tag = tag;
    return o;
}

// The run's counters on a screen overlay of their own: the distance at the
// top centre with a wave either side (portrait only), the "+N" badges for a
// coin and a gem at the top right, under the back button (the wallet has the
// top left).
void BuildRunCounters(const Tuning& t) {
    Canvas& hud = Canvas::Create("Run Counters");
    hud.scaleMode = CanvasScaleMode::Expand;
    hud.sortingOrder = 1;
    RectTransform& holder = RectTransform::Create("Meter Holder", &hud.rectTransform());
    holder.SetAnchors({0.5f, 1}, {0.5f, 1});
    holder.SetPivot({0.5f, 1});
    holder.SetSizeDelta({420, 130});
    holder.sceneObject().AddComponent<CanvasGroup>().SetAlpha(0);
    RectTransform& decorations = RectTransform::Create("Decorations", &holder);
    decorations.StretchToParent();
    auto& secondary = decorations.sceneObject().AddComponent<CanvasGroup>();
    secondary.blocksRaycasts = false;
    for (float side : {-1.0f, 1.0f}) {
        RectTransform& wave = RectTransform::Create("Wave", &decorations);
        wave.SetAnchoredPosition({side * 250, 0});
        wave.SetSizeDelta({80, 16});
        auto& picture = wave.sceneObject().AddComponent<Image>();
        picture.SetSprite(InterfaceSprites::BAR_SEGMENT);
        picture.raycastTarget = false;
    }
    RectTransform& meterRect = RectTransform::Create("Meter Counter", &holder);
    meterRect.StretchToParent();
    auto& meterText = meterRect.sceneObject().AddComponent<Text>();
    meterText.SetFontSize(96);
    meterText.SetAlignment(TextAlignment::Center);
    meterText.raycastTarget = false;
    auto& meter = meterRect.sceneObject().AddComponent<MeterCounter>();
    meter.speedColor = t.scenery.meterSpeedColor;
    meter.secondaryGroup = &secondary;

    // The score under the distance, arriving and leaving with it.
    RectTransform& scoreRect = RectTransform::Create("Score Text", &holder);
    scoreRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    scoreRect.SetPivot({0.5f, 1});
    scoreRect.SetSizeDelta({420, 64});
    auto& scoreText = scoreRect.sceneObject().AddComponent<Text>();
    scoreText.SetFontSize(52);
    scoreText.SetAlignment(TextAlignment::Center);
    scoreText.raycastTarget = false;
    scoreText.SetText("0");
    scoreRect.sceneObject().AddComponent<ScoreText>();
    scoreRect.sceneObject().AddComponent<LiveScore>();

    struct Badge { const char* name; const char* sprite; PickupTextType type; float y; };
    for (const Badge& b : {Badge{"Coin Badge", InterfaceSprites::COIN, PickupTextType::Coin, -270},
                           Badge{"Gem Badge", InterfaceSprites::GEM, PickupTextType::Gem, -370}}) {
        RectTransform& rect = RectTransform::Create(b.name, &hud.rectTransform());
        rect.SetAnchors({1, 1}, {1, 1});
        rect.SetAnchoredPosition({-230, b.y});
        rect.SetSizeDelta({80, 80});
        auto& icon = rect.sceneObject().AddComponent<Image>();
        icon.SetSprite(b.sprite);
        icon.raycastTarget = false;
        RectTransform& label = RectTransform::Create("Amount", &rect);
        label.SetAnchors({1, 0.5f}, {1, 0.5f});
        label.SetPivot({0, 0.5f});
        label.SetAnchoredPosition({12, 0});
        label.SetSizeDelta({160, 80});
        auto& amount = label.sceneObject().AddComponent<Text>();
        amount.SetFontSize(60);
        amount.SetAlignment(TextAlignment::Left);
        amount.raycastTarget = false;
        amount.SetShadow(Palette::LABEL_SHADOW, {4, -5});
        auto& badge = rect.sceneObject().AddComponent<PickupUpgradeCounter>();
        badge.textType = b.type;
        badge.hideRot = {0, 0, 90};
    }
}

// The floating pickup texts' canvas: a plane just above the water, 50 canvas
// units to a world unit, as wide as the view.
void BuildWorldCanvas() {
    Canvas& world = Canvas::Create("World Canvas", CanvasRenderMode::WorldSpace);
    world.transform().SetPosition({0, 10, -1.5f});
    world.transform().SetLocalScale(Vector3(WorldCanvas::SCALE));
    world.rectTransform().SetSizeDelta({1000, 3000});
    world.sceneObject().AddComponent<WorldCanvas>();
    world.sceneObject().AddComponent<WorldCanvasScale>();
}

// The development frame-rate readout, small in the top left corner over the
// menu and the run; it removes itself outside development builds.
void BuildFpsReadout() {
    Canvas& dev = Canvas::Create("Dev Readout");
    dev.scaleMode = CanvasScaleMode::Expand;
    dev.sortingOrder = 900;  // over the menu and the popups, under the screen fade
    RectTransform& rect = RectTransform::Create("FPS", &dev.rectTransform());
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    // Under the wallet's two rows, which hold the corner itself.
    rect.SetAnchoredPosition({24, -210});
    rect.SetSizeDelta({260, 56});
    auto& text = rect.sceneObject().AddComponent<Text>();
    text.SetFontSize(40);
    text.SetAlignment(TextAlignment::Left);
    text.SetColor({1, 1, 0.6f, 0.9f});
    text.raycastTarget = false;
    rect.sceneObject().AddComponent<FpsCounter>().text = &text;
}

void BuildScene(const Tuning& t) {
    SceneObject& camObj = Tagged("Main Camera", "MainCamera", nullptr);
    camObj.transform().SetPosition({0, -9, -32});
    camObj.transform().SetEulerAngles({-14, 0, 0});
    auto& cam = camObj.AddComponent<Camera>();
    cam.backgroundColor = t.scenery.water;
    cam.cullingMask = ~(1 << GameLayers::RIPPLES);
    camObj.AddComponent<PortraitFraming>().referenceFieldOfView = cam.fieldOfView;

    SceneObject& high = Art::SeaObject("Water", t.scenery.water, "Water");
    SceneObject& low = Art::SeaObject("Water Simple", t.scenery.water, "SimpleWater");
    auto& water = SceneObject::Create("Water Quality").AddComponent<WaterQuality>();
    water.highQuality = &high;
    water.lowQuality = &low;

    SceneObject& rippleCam = SceneObject::Create("RippleCamera");
    rippleCam.transform().SetPosition({0, -9, -10});
    auto& rt = rippleCam.AddComponent<RippleTexture>();
    auto& rcam = rippleCam.AddComponent<Camera>();
    rcam.orthographic = true;
    rcam.orthographicSize = 12;
    rcam.backgroundColor = Color::black();  // the sea shows foam only where something was drawn
    rcam.cullingMask = 1 << GameLayers::RIPPLES;
    rcam.targetTexture = rt.texture.get();
    rippleCam.AddComponent<SetInteractiveShaderEffects>().rt = rt.texture.get();

    SceneObject& sunObj = SceneObject::Create("Sun");
    sunObj.transform().SetEulerAngles({50, -30, 0});
    auto& light = sunObj.AddComponent<Light>();
    light.shadows = LightShadows::Soft;
    auto& sun = sunObj.AddComponent<Sun>();
    sun.speedMult = t.scenery.sunSpeedMult;
    sun.rotationSpeedCurve = t.scenery.sunRotationSpeed;
    sun.brightnessCurve = t.scenery.sunBrightness;
    sun.color = t.scenery.sunColor;

    Art::ApplyLighting();
    // The first four float over the portrait field; the rest lie beyond its
    // sides, seen only in a wide window.
    const Vector3 clouds[] = {{-7, 18, -6},  {6, 8, -7},    {-4, -4, -6.5f}, {8, 26, -6},   {-22, 10, -6.5f},
                              {25, 18, -6},  {-33, 26, -6}, {19, -8, -7},    {-19, -12, -6}, {36, 4, -6.5f},
                              {-42, 2, -7}, {45, 28, -6}};
    constexpr std::size_t PORTRAIT_CLOUDS = 4;
    for (const Vector3& at : clouds) {
        SceneObject& c = SceneObject::Create("Cloud");
        c.transform().SetPosition(at);
        c.transform().SetLocalScale(Art::CLOUD_SCALE);
        auto& r = c.AddComponent<MeshRenderer>();
        r.mesh = Art::Cloud(static_cast<std::uint32_t>(&at - clouds) + 1);
        r.SetSharedMaterial(Art::CloudMaterial());
        auto& cloud = c.AddComponent<Cloud>();
        // Warmest in the middle of dawn and dusk, should a build switch tinting on.
        const GradientColorKey glow[] = {
            {Color::white(), 0}, {Color::FromBytes(255, 190, 150), 0.5f}, {Color::white(), 1}};
        cloud.colorGradient.SetKeys(glow, {});
        cloud.sunriseRange = {0, 0.12f};
        cloud.sunsetRange = {0.78f, 0.98f};
        cloud.update = true;
        auto& f = c.AddComponent<Float>();
        f.amplitude = 0.3f;
        f.rate = 0.4f;
        const auto index = static_cast<std::size_t>(&at - clouds);
        // The side clouds bob from fixed points of their own, so a seeded
        // session draws the same random numbers whatever the window's shape.
        f.startOffset = index < PORTRAIT_CLOUDS ? 1 : 0.7f * static_cast<float>(index);
        f.randomizeOffset = index < PORTRAIT_CLOUDS;
    }

    SceneObject::Create("Disable Camera Touch Over UI").AddComponent<DisableCameraTouchOverUI>();
    BuildFpsReadout();

    SceneObject& spawn = Tagged("Player Spawn", "PlayerSpawn", nullptr);
    spawn.transform().SetPosition({0, -10, 0});

    auto& spawner = SceneObject::Create("Enemy Spawner").AddComponent<EnemySpawner>();
    spawner.rate = t.spawner.startRate;
    spawner.aboveScreenOffset = t.spawner.aboveScreenOffset;

    SceneObject::Create("Economy").AddComponent<EconomyManager>();
    BoatPictures::Build();
    SceneObject::Create("Saved Games").AddComponent<SavedGameManager>();
    SceneObject::Create("Upgrades").AddComponent<UpgradeManager>();

    // The music player comes before the options, which apply the saved volume to it.
    SceneObject& music = SceneObject::Create("Music");
    music.AddComponent<AudioSource>();
    music.AddComponent<AudioManager>().themes = SoundBank::Themes();
    SceneObject& options = SceneObject::Create("Options");
    options.AddComponent<OptionsManager>();
    SceneObject& clicks = SceneObject::Create("UI Audio");
    clicks.AddComponent<AudioSource>();
    clicks.AddComponent<SetFXSourceVolume>();
    clicks.AddComponent<UIAudioManager>().clickSounds = {SoundBank::Click()};

    // The device services outlive the scene: the analytics facade, and the
    // consent that decides what it and the other services may do.
    SceneObject& analytics = SceneObject::Create("Analytics");
    analytics.AddComponent<AnalyticsManager>();
    analytics.AddComponent<DestroyDuplicateAnalyticsManager>();
    SceneObject::Create("Mobile Services").AddComponent<MobileServicesManager>();

    // The rewarded videos outlive the scene, so their objects are roots.
    SceneObject::Create("Ad Manager").AddComponent<AdManager>();
    SceneObject::Create("Leaderboards").AddComponent<LeaderboardManager>();
    Tagged("Rewarded Ad", "RewardedAd", nullptr).AddComponent<RewardedAd>();
    // Device services: the reminder and its gift, the review prompt, log capture.
    SceneObject::Create("Notifications").AddComponent<NotificationManager>();
    SceneObject::Create("Review").AddComponent<ReviewManager>();
    SceneObject::Create("Log Capture").AddComponent<LogManager>();
    // The interface: panels and counters the run controller finds by tag.
    RunPanels::Build();
    BuildRunCounters(t);
    StorePanels::BuildWallet();
    BuildWorldCanvas();

    SceneObject& gmObj = SceneObject::Create("Game Manager");
    auto& phases = gmObj.AddComponent<PhaseManager>();
    phases.enemySpeedCuve = t.phases.enemySpeed;
    phases.spawnRateCurve = t.phases.spawnRate;
    phases.enemyMoveChanceCurve = t.phases.moveChance;
    phases.enemiesPerPhaseCurve = t.phases.enemiesPerPhase;
    phases.enemiesDifficultyCurve = t.phases.difficulty;
    RunPanels::BuildScreenFade(gmObj.transform());
    auto& gm = gmObj.AddComponent<GameManager>();
    gm.maxGameSpeed = t.run.maxGameSpeed;
    gm.gameSpeedIncreasePerSecond = t.run.gameSpeedIncreasePerSecond;
    gm.maxSpawnRate = t.run.maxSpawnRate;
    gm.spawnRateIncreasePerSecond = t.run.spawnRateIncreasePerSecond;
    gm.MainMenuScene = MainScene::MENU_SCENE;
    gm.playerTemplate = Resources::Load(Templates::PLAYER_RIG);
}

}  // namespace

void MainScene::Register(const Tuning& tuning) {
    SceneManager::Register(NAME, BUILD_INDEX, [&tuning](Scene) { BuildScene(tuning); });
}

}  // namespace wl
