// The play field in windows of every shape, through the shipped scenes: the
// field keeps the portrait frame's width in the middle of a wide view, a tall
// window opens the view up to keep it in sight, the bounds follow the window
// as it changes, what a run brings down the water stays in the frame, and
// every interface canvas fits the portrait reference into the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameApp.h"
#include "game/hazards/Enemy.h"
#include "game/hazards/Pickup.h"
#include "game/run/GameManager.h"
#include "game/run/PortraitFraming.h"
#include "game/scenes/MainScene.h"
#include "game/ui/LoadingSymbol.h"
#include "game/ui/MainMenu.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

constexpr float PORTRAIT = 9.0f / 16.0f;

// At any shape the view keeps the portrait frame's horizontal angle (or more).
TEST(PlayFieldFraming, TheViewKeepsThePortraitFramesWidthInSight) {
    const auto halfWidth = [](float fov, float aspect) { return std::tan(fov * 0.5f * 3.14159265f / 180.0f) * aspect; };
    const float reference = halfWidth(60, PORTRAIT);
    for (float aspect : {PORTRAIT, 16.0f / 9.0f, 32.0f / 9.0f, 1.0f, 0.46f, 0.3f}) {
        SCOPED_TRACE(aspect);
        const float fov = PortraitFraming::FieldOfViewFor(60, PORTRAIT, aspect);
        const float share = PortraitFraming::FieldWidthShare(PORTRAIT, aspect);
        // The field's share of the view is the portrait frame's width.
        EXPECT_NEAR(halfWidth(fov, aspect) * share, reference, 1e-4f);
        if (aspect >= PORTRAIT) {
            EXPECT_FLOAT_EQ(fov, 60) << "a wide window sees as high as the portrait one";
        }
        if (aspect <= PORTRAIT) {
            EXPECT_FLOAT_EQ(share, 1) << "a tall window's field is its whole width";
        }
    }
    // A surface of no size (a minimised window) changes nothing.
    EXPECT_FLOAT_EQ(PortraitFraming::FieldOfViewFor(60, PORTRAIT, 0), 60);
    EXPECT_FLOAT_EQ(PortraitFraming::FieldWidthShare(PORTRAIT, std::nanf("")), 1);
}

class PlayFieldInWindows : public test::HeadlessGame {
protected:
    void Start(bool autoplay = false) {
        GameOptions options;
        options.autoplay = autoplay;
        options.seed = 7;
        const auto errors = RegisterGame(options);
        ASSERT_TRUE(errors.empty()) << errors.front();
        StartGame(options);
        ASSERT_TRUE(StepUntil([] { return GameManager::Instance != nullptr; }, 10));
        StepFrames(2);
    }
    // The game scene built again, as a return to the menu does.
    void Reload() {
        // The new controller may take the old one's memory: the old one is known gone by its reference.
        Ref<GameManager> old = GameManager::Instance;
        SceneManager::LoadScene(MainScene::NAME);
        ASSERT_TRUE(StepUntil([&old] { return GameManager::Instance && !old; }, 20));
        StepFrames(2);
    }
    static void ExpectSameEdges(const ScreenEdges& a, const ScreenEdges& b) {
        EXPECT_NEAR(a.minX, b.minX, 1e-3f);
        EXPECT_NEAR(a.maxX, b.maxX, 1e-3f);
        EXPECT_NEAR(a.minY, b.minY, 1e-3f);
        EXPECT_NEAR(a.maxY, b.maxY, 1e-3f);
    }
    // Viewport x of a point on the boat's line across the water.
    static float ViewportX(float x) { return Camera::main()->WorldToViewportPoint({x, BOAT_Y, 0}).x; }
    static constexpr float BOAT_Y = -10;
};

TEST_F(PlayFieldInWindows, TheFieldKeepsThePortraitWidthAndFollowsTheWindowsShape) {
    Start();
    const ScreenEdges portrait = GameManager::screenEdges;
    ASSERT_GT(portrait.maxX, portrait.minX);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const float fov = cam->fieldOfView;
    const float portraitLeft = ViewportX(portrait.minX), portraitRight = ViewportX(portrait.maxX);

    // A wide window: the same field, seen as high, in the middle third of the view.
    Screen::SetResolution(1920, 1080);
    StepFrames(1);
    ExpectSameEdges(GameManager::screenEdges, portrait);
    EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
    const float share = PORTRAIT / (16.0f / 9.0f);
    EXPECT_NEAR(ViewportX(GameManager::screenEdges.minX), 0.5f + (portraitLeft - 0.5f) * share, 0.002f);
    EXPECT_NEAR(ViewportX(GameManager::screenEdges.maxX), 0.5f + (portraitRight - 0.5f) * share, 0.002f);
    // The scene built afresh in the wide window works out the same field.
    Reload();
    ExpectSameEdges(GameManager::screenEdges, portrait);

    // A tall phone: the view opens up; the field keeps its width, all of it in
    // sight, and reaches further up and down.
    Screen::SetResolution(1080, 2340);
    StepFrames(1);
    cam = Camera::main();
    EXPECT_GT(cam->fieldOfView, fov + 1);
    const ScreenEdges tall = GameManager::screenEdges;
    EXPECT_NEAR(tall.minX, portrait.minX, 0.05f);
    EXPECT_NEAR(tall.maxX, portrait.maxX, 0.05f);
    EXPECT_GT(tall.maxY, portrait.maxY + 1);
    EXPECT_LT(tall.minY, portrait.minY - 1);
    EXPECT_NEAR(ViewportX(tall.minX), portraitLeft, 0.002f) << "seen across the window as in portrait";
    EXPECT_NEAR(ViewportX(tall.maxX), portraitRight, 0.002f);

    // Back in the portrait window, as at the start.
    Screen::SetResolution(540, 960);
    StepFrames(1);
    ExpectSameEdges(GameManager::screenEdges, portrait);
    EXPECT_FLOAT_EQ(cam->fieldOfView, fov);
}

// A piloted session moved to a 16:9 window: the hazards and the pickups that
// come down in view all lie in the portrait field, none over the sea at the
// sides, and they spread across it.
TEST_F(PlayFieldInWindows, WhatARunBringsDownInAWideWindowStaysInThePortraitField) {
    Start(true);
    const ScreenEdges portrait = GameManager::screenEdges;
    Screen::SetResolution(1920, 1080);
    Reload();
    // Pickups ride beside their hazards, a little past the hazards' own limit.
    constexpr float BESIDE = 1.5f;
    int seen = 0;
    float widest = 0;
    for (int frame = 0; frame < 60 * 60 && !HasFailure(); ++frame) {
        StepFrames(1);
        Camera* cam = Camera::main();
        if (!cam) continue;
        const auto check = [&](const Component& c) {
            const Vector3 p = c.transform().position();
            const Vector3 v = cam->WorldToViewportPoint(p);
            if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1 || v.z <= 0) return;
            ++seen;
            widest = std::max(widest, std::abs(p.x));
            EXPECT_TRUE(p.x >= portrait.minX - BESIDE && p.x <= portrait.maxX + BESIDE)
                << c.sceneObject().name << " at x " << p.x << ", viewport x " << v.x;
        };
        for (Enemy* e : FindObjectsOfType<Enemy>()) check(*e);
        for (Pickup* p : FindObjectsOfType<Pickup>()) check(*p);
    }
    EXPECT_GT(seen, 100) << "hazards and pickups came down in view";
    EXPECT_GT(widest, portrait.maxX / 2) << "they spread over the field's width";
}

// Every interface canvas of the menu and of a run fits the whole portrait
// reference into the window, growing along the window's longer side.
TEST_F(PlayFieldInWindows, EveryInterfaceCanvasFitsThePortraitReferenceIntoTheWindow) {
    Start();
    ASSERT_TRUE(StepUntil([] { return MainMenu::ready; }));
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1080, 2340}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetResolution(w, h);
        StepFrames(1);
        int overlays = 0;
        for (Canvas* c : Canvas::all()) {
            if (!c->isRoot() || c->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
            ++overlays;
            const Vector2 size = c->canvasSize();
            EXPECT_GE(size.x, Canvas::REFERENCE_WIDTH - 0.5f) << c->sceneObject().name;
            EXPECT_GE(size.y, Canvas::REFERENCE_HEIGHT - 0.5f) << c->sceneObject().name;
            EXPECT_TRUE(std::abs(size.x - Canvas::REFERENCE_WIDTH) < 0.5f ||
                        std::abs(size.y - Canvas::REFERENCE_HEIGHT) < 0.5f)
                << c->sceneObject().name << " is as large as the window allows";
        }
        EXPECT_GE(overlays, 5) << "the menu, the run's panels, the popups, the wallet and the counters";
        // The loading ring of the screen fade keeps to the bottom-right corner.
        LoadingSymbol* ring = FindObjectOfType<LoadingSymbol>(true);
        ASSERT_NE(ring, nullptr);
        const float scale = std::min(static_cast<float>(w) / Canvas::REFERENCE_WIDTH,
                                     static_cast<float>(h) / Canvas::REFERENCE_HEIGHT);
        const Vector2 at = RectTransform::Of(ring->sceneObject()).position();
        EXPECT_NEAR(at.x, static_cast<float>(w) - 140 * scale, 1);
        EXPECT_NEAR(at.y, 140 * scale, 1);
    }
}

// An open panel sends the upgrade bar aside against the window's right edge,
// on a wide window as in portrait: the same part of it left in sight.
TEST_F(PlayFieldInWindows, AnOpenPanelTucksTheUpgradeBarAgainstTheWindowsRightEdge) {
    Start();
    ASSERT_TRUE(StepUntil([] { return MainMenu::ready; }));
    MainMenu* menu = FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->upgradeBar);
    // How far the bar's left end lies from the right edge, in screen pixels.
    const auto leftInSight = [&] {
        RectTransform& bar = *menu->upgradeBar;
        const Rect r = bar.rect();
        const float scale = std::min(static_cast<float>(Screen::width()) / Canvas::REFERENCE_WIDTH,
                                     static_cast<float>(Screen::height()) / Canvas::REFERENCE_HEIGHT);
        return (static_cast<float>(Screen::width()) - (bar.position().x + r.x * scale)) / scale;
    };
    std::vector<float> inSight;
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetResolution(w, h);
        StepFrames(1);
        menu->OnClickStore();
        StepSeconds(1.1f);
        inSight.push_back(leftInSight());
        menu->OnClickStore();
        StepSeconds(1.1f);
    }
    EXPECT_NEAR(inSight[1], inSight[0], 1) << "as much of the bar in sight as in portrait";
    EXPECT_GT(inSight[0], 100);
}

}  // namespace
}  // namespace wl
