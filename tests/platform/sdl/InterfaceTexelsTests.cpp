// Which interface quads read only opaque (or opaque white) texels: a wrong
// "opaque" would hide the scene behind a see-through quad, a wrong "white"
// would paint over a picture.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "platform/sdl/InterfaceTexels.h"

namespace wl {
namespace {

// 16×16: clear everywhere but an opaque white block at texels 2..9 in both
// directions and an opaque red column beside it at x 10..13.
class InterfaceTexelsTest : public ::testing::Test {
protected:
    InterfaceTexelsTest() : texture_(16, 16, "texels") {
        texture_.wrapMode = TextureWrapMode::Clamp;
        for (int y = 2; y <= 9; ++y) {
            for (int x = 2; x <= 9; ++x) texture_.SetPixel(x, y, Color::white());
            for (int x = 10; x <= 13; ++x) texture_.SetPixel(x, y, Color::red());
        }
        texture_.Apply();
    }
    // An upright quad `size` pixels wide showing the texels from u0 to u1
    // across and 3 to 9 up (texel units).
    static UiQuad Quad(float size, float u0, float u1) {
        const float a = u0 / 16.0f, b = u1 / 16.0f, c = 3.0f / 16.0f, d = 9.0f / 16.0f;
        UiQuad q;
        q.v[0] = {{0, 0, 0}, {a, c}, Color::white()};
        q.v[1] = {{0, size, 0}, {a, d}, Color::white()};
        q.v[2] = {{size, size, 0}, {b, d}, Color::white()};
        q.v[3] = {{size, 0, 0}, {b, c}, Color::white()};
        return q;
    }
    Texture texture_;
    InterfaceTexels texels_;
};

TEST_F(InterfaceTexelsTest, OnlyQuadsReadingNothingButOpaqueTexelsFromTheTopLevelQualify) {
    struct Case {
        const char* what;
        UiQuad quad;
        TexelFill expected;
    };
    UiQuad turned = Quad(100, 3, 8);
    turned.v[1].position.x = 5;  // leaning: not square on the screen
    const Case cases[] = {
        {"white middle, magnified", Quad(100, 3, 9), TexelFill::OpaqueWhite},
        {"white middle at one texel a pixel", Quad(6, 3, 9), TexelFill::OpaqueWhite},
        {"into the red column: opaque, not white", Quad(100, 3, 11), TexelFill::Opaque},
        {"red only", Quad(100, 11, 13), TexelFill::Opaque},
        {"the filter reaches the clear texel beside the edge", Quad(100, 2, 9), TexelFill::Mixed},
        {"minified: smaller mip levels blend the clear border in", Quad(3, 3, 9), TexelFill::Mixed},
        {"leaning", turned, TexelFill::Mixed},
    };
    for (const Case& c : cases) EXPECT_EQ(texels_.Of(texture_, c.quad), c.expected) << c.what;
}

TEST_F(InterfaceTexelsTest, NewPixelsAreReadAgain) {
    const UiQuad q = Quad(100, 3, 9);
    ASSERT_EQ(texels_.Of(texture_, q), TexelFill::OpaqueWhite);
    texture_.SetPixel(5, 5, Color(1, 1, 1, 0.5f));
    texture_.Apply();
    EXPECT_EQ(texels_.Of(texture_, q), TexelFill::Mixed);
}

TEST_F(InterfaceTexelsTest, RepeatingTexturesWrapTheFilterRoundTheEdge) {
    Texture solid(4, 4, "solid");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) solid.SetPixel(x, y, Color::white());
    solid.Apply();
    UiQuad whole;
    whole.v[0] = {{0, 0, 0}, {0, 0}, Color::white()};
    whole.v[1] = {{0, 50, 0}, {0, 1}, Color::white()};
    whole.v[2] = {{50, 50, 0}, {1, 1}, Color::white()};
    whole.v[3] = {{50, 0, 0}, {1, 0}, Color::white()};
    EXPECT_EQ(texels_.Of(solid, whole), TexelFill::OpaqueWhite);
    solid.SetPixel(3, 0, Color::clear());  // the far corner, read when the filter wraps
    solid.Apply();
    EXPECT_EQ(texels_.Of(solid, whole), TexelFill::Mixed);
    // Without pixels of its own (drawn elsewhere), nothing is known.
    EXPECT_EQ(texels_.Of(Texture(4, 4), whole), TexelFill::Mixed);
}

}  // namespace
}  // namespace wl
