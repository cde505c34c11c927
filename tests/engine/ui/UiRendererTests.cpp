/*
 * Checks what the interface renderer makes of images, texts and canvases by reading its draw
 * lists, the quads and batches, without comparing rendered frames. The tests put elements under
 * the fixture's canvas, change them and call Draw() again, which collects a fresh list each time.
 * Two tests look at the sprites instead and read texels straight from an atlas texture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiFixture.h"

using namespace wl;

namespace {

class Drawing : public test::UiGame {
protected:
    Drawing() : canvas(MakeCanvas()) {}

    // Updates the canvases before collecting, so a test can change an element and read its new
    // quads without stepping a frame.
    UiDrawList Draw() {
        UiDrawList list;
        Canvas::UpdateAll();
        UiRenderer::Collect(canvas, list);
        return list;
    }

    // Area covered by the quads (each a convex quad, either winding).
    static float Area(const UiDrawList& list) {
        float total = 0;
        for (const UiQuad& q : list.quads) {
            float a = 0;
            // Shoelace sum: the cross products around the four corners add up to twice the signed
            // area. A 200x100 quad gives 40000 or -40000 by its winding, and 20000 either way
            // after the lines below. Overlapping quads count twice.
            for (int i = 0; i < 4; ++i) {
                const Vector3& p = q.v[static_cast<std::size_t>(i)].position;
                const Vector3& n = q.v[static_cast<std::size_t>((i + 1) % 4)].position;
                a += p.x * n.y - n.x * p.y;
            }
            total += std::abs(a) * 0.5f;
        }
        return total;
    }

    Canvas& canvas;
};

}  // namespace

TEST_F(Drawing, EveryInterfaceSpriteIsDrawnAntiAliasedIntoTheAtlas) {
    for (const char* name : {"panel", "button", "circle", "ring", "star", "coin", "gem", "lock", "check", "gear",
                             "trophy", "play", "arrow", "boat", "bar_segment"}) {
        SCOPED_TRACE(name);
        const Sprite* s = SpriteRegistry::Get(name);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->texture, &SpriteRegistry::atlas().texture());
        int opaque = 0, partial = 0;
        for (int y = 0; y < static_cast<int>(s->pixelRect.height); ++y)
            for (int x = 0; x < static_cast<int>(s->pixelRect.width); ++x) {
                const float a = s->texture->GetPixel(static_cast<int>(s->pixelRect.x) + x, static_cast<int>(s->pixelRect.y) + y).a;
                opaque += a > 0.99f;
                partial += a > 0.02f && a < 0.98f;
            }
        EXPECT_GT(opaque, 100) << "a solid shape";
        EXPECT_GT(partial, 20) << "with soft edges";
    }
    // The circle: solid centre, clear corner, a soft rim.
    const Sprite& c = *SpriteRegistry::Get(InterfaceSprites::CIRCLE);
    const Texture& t = *c.texture;
    const int x0 = static_cast<int>(c.pixelRect.x), y0 = static_cast<int>(c.pixelRect.y);
    EXPECT_FLOAT_EQ(t.GetPixel(x0 + 64, y0 + 64).a, 1.0f);
    EXPECT_FLOAT_EQ(t.GetPixel(x0 + 1, y0 + 1).a, 0.0f);
    EXPECT_EQ(SpriteRegistry::Get("no such sprite"), nullptr);
}

// Filtering at a sprite's border reads one texel beyond it: that texel must
// be the sprite's own edge, or a stretched square fades at its rim, and two
// sprites must never meet.
TEST_F(Drawing, AtlasSpritesRepeatTheirEdgeIntoThePaddingAndNoFurther) {
    SpriteAtlas atlas(64, 32, "test atlas");
    Sprite solid, round;
    ASSERT_TRUE(atlas.Add("solid", 8, 8, [](int, int) { return Color::red(); }, Vector4(0), solid));
    // A lone white texel away from the edge leaves the whole border clear, so any colour found in
    // this sprite's padding would have come from its neighbour.
    ASSERT_TRUE(atlas.Add("dot", 8, 8, [](int x, int y) { return x == 4 && y == 4 ? Color::white() : Color::clear(); },
                          Vector4(0), round));
    const Texture& t = atlas.texture();
    const int sx = static_cast<int>(solid.pixelRect.x), sy = static_cast<int>(solid.pixelRect.y);
    // The sprite's own texels run from 0 to 7, so -1 and 8 lie one step outside: four sides, then
    // two diagonal corners.
    for (const auto& [x, y] : {std::pair{-1, 3}, {8, 3}, {3, -1}, {3, 8}, {-1, -1}, {8, 8}})
        EXPECT_EQ(t.GetPixel(sx + x, sy + y), Color::red()) << x << "," << y;
    // The next sprite starts two texels on; its own clear edge repeats as clear.
    const int rx = static_cast<int>(round.pixelRect.x);
    EXPECT_EQ(rx, sx + 8 + SpriteAtlas::PADDING);
    // Of the two texels between the sprites, the nearer one repeats solid's red and this one
    // belongs to the dot. Using sy here relies on both sprites sitting in the same row.
    EXPECT_EQ(t.GetPixel(rx - 1, sy + 3).a, 0.0f);
    EXPECT_EQ(t.GetPixel(rx + 4, sy + 4), Color::white());
}

TEST_F(Drawing, ImagesBecomeQuadsInScreenPixelsWithTheirGroupAlpha) {
    Image& image = Picture("panel", canvas.rectTransform(), {100, 0}, {200, 100});
    image.SetColor({1, 0, 0, 1});
    // The half-transparent group sits beside the image, not above it, so the image must keep its
    // full alpha. With no graphic of its own the holder adds no quad.
    Element("holder", canvas.rectTransform()).sceneObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    const UiDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    const UiQuad& q = list.quads[0];
    // Centre 540 + 100 less half of 200 gives x 540; 960 less half of 100 gives y 910. Corner 2 is
    // the opposite one, at 740 and 1010.
    EXPECT_EQ(q.v[0].position, Vector3(540, 910, 0));
    EXPECT_EQ(q.v[2].position, Vector3(740, 1010, 0));
    EXPECT_EQ(q.v[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].texture, &SpriteRegistry::atlas().texture());

    image.transform().SetParent(&Element("faded", canvas.rectTransform()).transform(), false);
    // Now the group is the image's parent, and its 0.5 multiplies the image's own alpha of 1.
    image.transform().parent()->sceneObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(Draw().quads[0].v[0].color.a, 0.5f);
}

TEST_F(Drawing, SlicedImagesKeepTheirCornersAndFilledImagesCoverTheirFillAmount) {
    Image& image = Picture("panel", canvas.rectTransform(), {0, 0}, {400, 200});
    image.SetSprite(InterfaceSprites::PANEL);
    image.type = ImageType::Sliced;
    UiDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 9u);
    // The bottom-left corner keeps the sprite's 32 pixel border.
    EXPECT_NEAR(list.quads[0].v[2].position.x - list.quads[0].v[0].position.x, 32, 1e-3f);
    // The nine pieces must tile the rect without gap or overlap: 80000 square pixels.
    EXPECT_NEAR(Area(list), 400 * 200, 1e-1f);

    image.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    // Horizontal 0.3, for example, should cover 24000 of the 80000 square pixels, give or take
    // 160. The radial amounts are two, five and eight eighths of a turn.
    for (const Case& c : {Case{FillMethod::Horizontal, 0, 0.3f}, Case{FillMethod::Vertical, 1, 0.6f},
                          Case{FillMethod::Radial360, 0, 0.25f}, Case{FillMethod::Radial360, 2, 0.625f},
                          Case{FillMethod::Radial360, 3, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.SetFillAmount(c.amount);
        // Radial fills sweep by angle, which matches the area at every eighth of a turn.
        EXPECT_NEAR(Area(Draw()), 400 * 200 * c.amount, 400 * 200 * 0.002f);
    }
    image.SetFillAmount(0);
    EXPECT_TRUE(Draw().quads.empty());
}

TEST_F(Drawing, TextsDrawSignedDistanceGlyphsWithTheirMaterialValues) {
    Text& text = Element("title", canvas.rectTransform(), {0, 0}, {800, 200}).sceneObject().AddComponent<Text>();
    text.SetText("Wake line");
    text.SetFontSize(96);
    text.SetFaceDilation(-1);
    const UiDrawList list = Draw();
    EXPECT_EQ(list.quads.size(), 8u) << "one quad per visible glyph, none for the space";
    ASSERT_EQ(list.batches.size(), 1u);
    const UiBatch& b = list.batches[0];
    EXPECT_EQ(b.material, UiMaterial::SdfText);
    EXPECT_EQ(b.texture, text.font().atlasTexture());
    // The edge is the distance value at which a glyph starts, so it falls as dilation grows: 1 at
    // -1, 0.5 at 0. A straight line would reach 0 at dilation 1, where the whole quad would count
    // as inside.
    EXPECT_FLOAT_EQ(b.SdfEdge(), 1.0f) << "fully thinned away";
    text.SetFaceDilation(0);
    EXPECT_FLOAT_EQ(Draw().batches[0].SdfEdge(), 0.5f);
    text.SetFaceDilation(1);
    EXPECT_GT(Draw().batches[0].SdfEdge(), 0.05f) << "fattened, yet short of filling the glyph quads";
    // Glyph quads stay inside the text's rect horizontally, give or take the distance field's margin.
    const float margin = Font::SDF_PADDING * 96 / Font::ATLAS_PIXEL_SIZE + 1;
    // These are the quads of the first draw, and the text's rect spans x 140 to 940.
    for (const UiQuad& q : list.quads) {
        EXPECT_GE(q.v[0].position.x, 540 - 400 - margin);
        EXPECT_LE(q.v[2].position.x, 540 + 400 + margin);
    }
}

TEST_F(Drawing, CanvasesDrawBackToFrontAndBatchAcrossImages) {
    Canvas& top = MakeCanvas(5);
    Picture("over", top.rectTransform());
    for (int i = 0; i < 3; ++i) Picture("under", canvas.rectTransform());
    std::vector<UiDrawList> lists;
    UiRenderer::CollectAll(lists);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].canvas, &canvas);
    EXPECT_EQ(lists[1].canvas, &top);
    ASSERT_EQ(lists[0].batches.size(), 1u) << "same texture, same material: one batch";
    // The three pictures lie exactly on top of each other, and each still gets its quad.
    EXPECT_EQ(lists[0].batches[0].quadCount, 3u);
}
