// The interface drawn over the scene: canvases in sort order, images tinted
// and faded by their group, and text.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneScale.h"
#include "engine/render/meshes/ProceduralMeshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/platform/sdl/WindowTest.h"

namespace wl {
namespace {

using test::PixelImage;

class GlUiRendererTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        SceneObject::Create("Camera").AddComponent<Camera>().backgroundColor = Color::black();
    }
    Image& Fill(Canvas& canvas, const Color& color, Vector2 anchorMin, Vector2 anchorMax) {
        RectTransform& r = RectTransform::Create("Fill", &canvas.rectTransform());
        r.SetAnchors(anchorMin, anchorMax);
        r.SetSizeDelta(Vector2(0));
        auto& image = r.sceneObject().AddComponent<Image>();
        image.SetSprite(InterfaceSprites::WHITE);
        image.SetColor(color);
        return image;
    }
    // A red unlit wall across the view at z = 5, centred at `x`.
    void Wall(float x) {
        SceneObject& wall = SceneObject::Create("Wall");
        wall.transform().SetPosition(Vector3(x, 0, 5));
        wall.transform().SetLocalScale(Vector3(40));
        auto& r = wall.AddComponent<MeshRenderer>();
        r.mesh = ProceduralMeshes::Quad();
        auto unlit = std::make_shared<Material>("Unlit");
        unlit->SetColor(Color::red());
        r.SetSharedMaterial(unlit);
    }
    static bool Near(const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    }
};

TEST_F(GlUiRendererTest, CanvasesDrawInSortOrderWithGroupAlpha) {
    Canvas& front = Canvas::Create("Front");
    front.sortingOrder = 5;
    Fill(front, Color::green(), {0, 0}, {0.5f, 1});
    Canvas& back = Canvas::Create("Back");
    Fill(back, Color::red(), {0, 0}, {1, 1});

    PixelImage img = Draw();
    EXPECT_TRUE(Near(img.At(img.width() / 4, img.height() / 2), Color::green()));
    EXPECT_TRUE(Near(img.At(img.width() * 3 / 4, img.height() / 2), Color::red()));
    EXPECT_GT(renderer().lastFrame().interfaceDrawCalls, 0);

    front.sceneObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    img = Draw();
    EXPECT_TRUE(Near(img.At(img.width() / 4, img.height() / 2), Color(0.5f, 0.5f, 0)));
}

TEST_F(GlUiRendererTest, TextIsDrawnWhereItsRectIs) {
    Canvas& canvas = Canvas::Create("Interface");
    RectTransform& r = RectTransform::Create("Label", &canvas.rectTransform());
    r.SetAnchors({0, 0.5f}, {1, 1});
    r.SetSizeDelta(Vector2(0));
    auto& text = r.sceneObject().AddComponent<Text>();
    text.SetText("WWW");
    text.SetFontSize(400);
    text.SetAlignment(TextAlignment::Center);
    const PixelImage img = Draw();
    const auto white = [](const Color& c) { return c.grayscale() > 0.8f; };
    EXPECT_GT(img.FractionWhere(img.Fraction(0, 0, 1, 0.5f), white), 0.02f);
    EXPECT_EQ(img.FractionWhere(img.Fraction(0, 0.5f, 1, 1), white), 0.0f);
}

// Opaque interface quads keep the scene from being shaded behind them; what
// shows must not change. A red wall fills the view behind the canvas.
TEST_F(GlUiRendererTest, InterfaceInTheWorldHidesBehindASceneDrawnSmall) {
    FindObjectOfType<Camera>()->sceneObject().tag = "MainCamera";
    Wall(-20);  // the left half of the view
    // A card in the world behind the wall, across the middle of the view.
    Canvas& world = Canvas::Create("World", CanvasRenderMode::WorldSpace);
    world.transform().SetPosition(Vector3(0, 0, 8));
    world.transform().SetLocalScale(Vector3(0.02f));
    world.rectTransform().SetSizeDelta(Vector2(400));
    Fill(world, Color::green(), {0, 0}, {1, 1});

    SceneScale::SetActive(true);
    while (SceneScale::CanLower()) SceneScale::AddFrame(1000, 33);
    const PixelImage img = Draw();
    SceneScale::SetActive(false);
    ASSERT_FLOAT_EQ(renderer().lastFrame().sceneScale, 0.6f);
    const int w = img.width(), h = img.height();
    EXPECT_TRUE(Near(img.At(w / 4, h / 2), Color::red())) << "behind the wall";
    EXPECT_TRUE(Near(img.At(w * 3 / 4, h / 2), Color::green())) << "beside it";
}

TEST_F(GlUiRendererTest, OpaqueQuadsHideTheSceneAndEverythingElseStillShowsIt) {
    Wall(0);

    Canvas& canvas = Canvas::Create("Interface");
    Image& solid = Fill(canvas, Color::blue(), {0, 0}, {0.5f, 1});
    Fill(canvas, Color(0, 1, 0, 0.5f), {0.5f, 0.5f}, {1, 1});
    RectTransform& card = RectTransform::Create("Card", &canvas.rectTransform());
    card.SetAnchors({0.5f, 0}, {1, 0.5f});
    card.SetSizeDelta(Vector2(0));
    auto& panel = card.sceneObject().AddComponent<Image>();
    panel.SetSprite(InterfaceSprites::PANEL);
    panel.type = ImageType::Sliced;
    panel.SetColor(Color::white());
    // Drawn after the blue, so over it, not hidden by it.
    Canvas& front = Canvas::Create("Front");
    front.sortingOrder = 3;
    Fill(front, Color(0, 1, 0, 0.5f), {0, 0.75f}, {0.5f, 1});

    PixelImage img = Draw();
    const int w = img.width(), h = img.height();
    EXPECT_TRUE(Near(img.At(w / 4, h / 2), Color::blue()));
    EXPECT_TRUE(Near(img.At(w / 4, h / 16), Color(0, 0.5f, 0.5f)));
    // Through the half-clear green: the wall, not the background.
    EXPECT_TRUE(Near(img.At(w * 3 / 4, h / 4), Color(0.5f, 0.5f, 0)));
    // The card's middle is white; its rounded corner lets the wall through
    // (softly: the corner is drawn small).
    EXPECT_TRUE(Near(img.At(w * 3 / 4, h * 3 / 4), Color::white()));
    const Color corner = img.At(w - 1, h - 1);
    EXPECT_GT(corner.r, 0.5f) << "the wall, not the black background, in the corner";
    EXPECT_LT(corner.g, 0.3f);
    const int hidden = renderer().lastFrame().interfaceOccluders;
    EXPECT_GE(hidden, 2);  // the blue half and the card's middle

    // Barely see-through is see-through: the wall shows in the blend.
    solid.SetColor(Color(0, 0, 1, 0.9f));
    img = Draw();
    EXPECT_EQ(renderer().lastFrame().interfaceOccluders, hidden - 1);
    EXPECT_TRUE(Near(img.At(w / 4, h / 2), Color(0.1f, 0, 0.9f)));
}

}  // namespace
}  // namespace wl
