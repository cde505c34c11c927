// The renderer drawing real frames into a hidden window: colours, the
// camera conventions, cameras in order and into render textures, batching,
// blending, fog, light, shadows, the scrolling sea, lines, particles, and
// shaders that fail to build.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneScale.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/meshes/ProceduralMeshes.h"
#include "tests/platform/sdl/WindowTest.h"

namespace wl {
namespace {

using test::PixelImage;

// Alpha takes no part in the comparison, so a test that cares about transparency must check `a`
// itself. The default tolerance lets a channel be off by two byte steps (2/255) but not by three.
bool Near(const Color& a, const Color& b, float tolerance = 2.5f / 255.0f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Shared scene building for the tests below. Each test places objects, calls the base class's
// Draw() for a frame, then judges pixels through PixelImage and counts through
// renderer().lastFrame(). The helpers return references, so a test can change a camera or renderer
// after it is made, even between two frames.
class GlRendererTest : public test::WindowTest {
protected:
    // Looks along +Z from z = -5, so a quad at the origin faces it.
    Camera& MakeCamera(const Color& background = Color::black(), float depth = 0) {
        SceneObject& o = SceneObject::Create("Camera");
        o.transform().SetPosition(Vector3(0, 0, -5));
        auto& c = o.AddComponent<Camera>();
        c.backgroundColor = background;
        c.depth = depth;
        // At the origin, five units away, 60 degrees spans 2 * 5 * tan(30) = about 5.8 units.
        // Sizes and positions in the tests are chosen against that: a quad of size 1 leaves
        // background around it, one of size 20 covers the view.
        c.fieldOfView = 60;
        return c;
    }
    // Looks straight down from `height` with +Z up the screen.
    Camera& MakeTopCamera(float height) {
        SceneObject& o = SceneObject::Create("Top Camera");
        o.transform().SetPosition(Vector3(0, height, 0));
        // Pitching by 90 degrees turns the view direction from +Z to -Y, and what was up to +Z.
        // Tests rely on this when they look for something further along +Z higher in the picture.
        o.transform().SetEulerAngles(Vector3(90, 0, 0));
        auto& c = o.AddComponent<Camera>();
        c.backgroundColor = Color::black();
        return c;
    }
    // Each call makes a material of its own but reuses the one mesh in `quad_`. Quads from here
    // therefore differ in material and agree in mesh, which the draw call counts below depend on.
    MeshRenderer& MakeQuad(const char* shader, const Color& color, const Vector3& position, float size = 1.0f) {
        SceneObject& o = SceneObject::Create("Quad");
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(Vector3(size));
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = quad_;
        auto m = std::make_shared<Material>(shader);
        m->SetColor(color);
        r.SetSharedMaterial(m);
        return r;
    }
    Color Centre(const PixelImage& img) { return img.At(img.width() / 2, img.height() / 2); }

    // The fixture is an owner of this mesh next to the renderers that use it. Changing it through
    // one renderer changes it for them all, and it is freed only once this pointer lets go too.
    std::shared_ptr<Mesh> quad_ = ProceduralMeshes::Quad();
};

TEST_F(GlRendererTest, UnlitColourArrivesExactlyAndTheCameraRightIsScreenRight) {
    MakeCamera();
    const Color teal(0.2f, 0.6f, 0.4f);
    MakeQuad("Unlit", teal, Vector3(0), 1.0f);
    MakeQuad("Unlit", Color::red(), Vector3(2.0f, 0, 0), 1.0f);
    MakeQuad("Unlit", Color::blue(), Vector3(0, 2.0f, 0), 1.0f);
    const PixelImage img = Draw();
    // The scene has no light, and an unlit colour must come through without any brightness curve
    // applied: 0.2 has to read back as 0.2, within the two byte steps Near allows.
    EXPECT_TRUE(Near(Centre(img), teal)) << Describe(Centre(img));
    // World +X is the camera's right: the red quad is right of centre, blue above.
    const float rightRed = img.FractionWhere(img.Fraction(0.5f, 0, 1, 1), [](const Color& c) { return c.r > 0.9f && c.g < 0.1f; });
    const float leftRed = img.FractionWhere(img.Fraction(0, 0, 0.5f, 1), [](const Color& c) { return c.r > 0.9f && c.g < 0.1f; });
    EXPECT_GT(rightRed, 0.01f);
    // Zero, not merely little: with the check above, this tells a correct picture from a mirrored
    // one, which would put the red on the left.
    EXPECT_EQ(leftRed, 0.0f);
    const float topBlue = img.FractionWhere(img.Fraction(0, 0, 1, 0.5f), [](const Color& c) { return c.b > 0.9f && c.r < 0.1f; });
    EXPECT_GT(topBlue, 0.01f);
    // The three quads carry three separate materials, so the colour has to travel with the
    // instance. Setting it once per draw would need three draws.
    EXPECT_EQ(renderer().lastFrame().drawCalls, 1) << "three quads of one mesh and shader are one instanced draw";
}

TEST_F(GlRendererTest, ASceneDrawnSmallFillsTheWindowWithItsCamerasInTheirRects) {
    SceneScale::SetActive(true);
    while (SceneScale::CanLower()) SceneScale::AddFrame(1000, 33);
    // Made first but with the higher depth, so it must be drawn last, over the left half of the
    // red camera's full window.
    Camera& late = MakeCamera(Color::green(), 5);
    late.rect = {0.0f, 0.0f, 0.5f, 1.0f};
    MakeCamera(Color::red(), 0);
    const Color teal(0.2f, 0.6f, 0.4f);
    MakeQuad("Unlit", teal, Vector3(0), 1.0f);
    const PixelImage img = Draw();
    EXPECT_TRUE(renderer().holdsSceneSurface());
    // lastFrame() goes on describing the frame already drawn, so the 0.6 is still there to read
    // after this. The change shows with the next Draw(), which reports 1.0.
    SceneScale::SetActive(false);
    EXPECT_FLOAT_EQ(renderer().lastFrame().sceneScale, 0.6f);
    // The green camera sees the teal quad as well, in the middle of its own half. The green
    // samples therefore stay near the edges of that half, away from a quarter of the width.
    EXPECT_TRUE(Near(img.At(2, img.height() / 2), Color::green()));
    EXPECT_TRUE(Near(img.At(img.width() / 2 - 3, img.height() / 2), Color::green()));
    // Three pixels right of the split the red camera's teal quad shows, and three pixels left of
    // it the green begins. The camera's edge must land that close to the window's middle even
    // though the scene was drawn at 0.6 and enlarged.
    EXPECT_TRUE(Near(img.At(img.width() / 2 + 3, img.height() / 2), teal)) << Describe(img.At(img.width() / 2 + 3, img.height() / 2));
    EXPECT_TRUE(Near(img.At(img.width() * 3 / 4, img.height() / 2), Color::red()));
    EXPECT_TRUE(Near(img.At(img.width() - 2, 1), Color::red())) << "the far corner is the scene's too";
    Draw();
    EXPECT_FLOAT_EQ(renderer().lastFrame().sceneScale, 1.0f);
    EXPECT_FALSE(renderer().holdsSceneSurface()) << "back at the window's size, its memory is given back";
}

TEST_F(GlRendererTest, CamerasDrawInDepthOrderIntoTheirRects) {
    // If cameras were drawn in the order they were made, the red one would come second and cover
    // this one.
    Camera& late = MakeCamera(Color::green(), 5);
    late.rect = {0.0f, 0.0f, 0.5f, 1.0f};
    MakeCamera(Color::red(), 0);
    const PixelImage img = Draw();
    EXPECT_TRUE(Near(img.At(img.width() / 4, img.height() / 2), Color::green()));
    // Red surviving here also shows that the later camera clears only its own rect. A clear of the
    // whole window would have turned this half green.
    EXPECT_TRUE(Near(img.At(img.width() * 3 / 4, img.height() / 2), Color::red()));
    EXPECT_EQ(renderer().lastFrame().cameras, 2);

    late.rect = {0.0f, 0.0f, 0.0f, 1.0f};  // an empty rect draws nothing and divides by nothing
    const PixelImage again = Draw();
    EXPECT_TRUE(Near(again.At(again.width() / 4, again.height() / 2), Color::red()));
}

TEST_F(GlRendererTest, ACameraWithARenderTextureDrawsIntoItOnly) {
    RenderTexture target(32, 16, 16, "Ripples");
    // The depth of -1 puts this camera ahead of the screen camera at 0, so its picture is finished
    // before the window is drawn.
    Camera& off = MakeCamera(Color::black(), -1);
    off.targetTexture = &target;
    off.cullingMask = 1 << 8;
    MeshRenderer& q = MakeQuad("Unlit", Color::green(), Vector3(0), 20.0f);
    q.sceneObject().layer = 8;
    // The two masks are exact opposites: the quad on layer 8 is seen by the texture camera and by
    // no other. Green in the window could only come from the texture camera drawing to the wrong
    // place.
    MakeCamera(Color::blue(), 0).cullingMask = ~(1 << 8);

    const PixelImage screen = Draw();
    EXPECT_TRUE(Near(Centre(screen), Color::blue())) << "the screen camera leaves the ripple layer out";
    const PixelImage inside(32, 16, renderer().ReadTarget(target));
    // Stops the test here if nothing was read back, since the next check samples a pixel.
    ASSERT_FALSE(inside.empty());
    EXPECT_TRUE(Near(Centre(inside), Color::green()));
    EXPECT_NE(target.nativeHandle, 0u);

    // The Draw() in between matters: the check is on the surface as the renderer leaves it after a
    // frame. The read must shrink from 32 * 16 * 4 = 2048 bytes to 8 * 8 * 4 = 256.
    target.SetSize(8, 8);
    Draw();
    const auto resized = renderer().ReadTarget(target);
    EXPECT_EQ(resized.size(), 8u * 8u * 4u) << "the surface follows the texture's new size";

    // As the sea's ripple picture it is not drawn at Low quality.
    Shader::SetGlobalTexture("_GlobalEffectRT", &target);
    QualitySettings::SetQualityLevel(QualitySettings::Low);
    Draw();
    // Only the screen camera is left. The count going back to 2 at Medium shows that the camera is
    // passed over for the frame, not dropped for good.
    EXPECT_EQ(renderer().lastFrame().cameras, 1);
    QualitySettings::SetQualityLevel(QualitySettings::Medium);
    Draw();
    EXPECT_EQ(renderer().lastFrame().cameras, 2);
}

TEST_F(GlRendererTest, ShaderThatFailsToBuildNamesItselfAndTheDriversMessage) {
    struct Case {
        const char* what;
        GlRenderer::SourceFn sources;
        const char* says;
    };
    // Each case spoils one shader and hands back the real source for every other kind, so the name
    // in the message has to be that of the spoiled one.
    const Case cases[] = {
        {"compile", [](GlShaderKind k) {
             GlShaderSource s = GlShaders::Source(k);
             if (k == GlShaderKind::Water) s.fragment += "\nthis is not glsl;\n";
             return s;
         }, "shader 'Water': the fragment stage failed to compile: "},
        {"link", [](GlShaderKind k) {
             GlShaderSource s = GlShaders::Source(k);
             // Each stage compiles; the missing function only shows when they link.
             if (k == GlShaderKind::Unlit) {
                 s.vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
                 s.fragment = "#version 330 core\nout vec4 c;\nvoid helper();\nvoid main() { helper(); c = vec4(1.0); }\n";
             }
             return s;
         }, "shader 'Unlit' failed to link: "},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(GlRenderer::Create(error, c.sources), nullptr) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the error begins with `says`. The text after it comes from the driver and
        // differs between machines, which is why only its length is checked.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.what << ": " << error;
        EXPECT_GT(error.size(), std::string(c.says).size() + 3) << "the driver's own words follow: " << error;
    }
}

TEST_F(GlRendererTest, SameMeshAndMaterialBatchWhilePerObjectColoursStay) {
    MakeCamera();
    auto shared = std::make_shared<Material>("Unlit");
    for (int i = 0; i < 30; ++i) {
        // The small quads run from x = -2 to -2 + 29 * 0.13 = 1.77. The step of 0.13 is wider than
        // their size of 0.1, so they do not overlap, and y = -1 keeps them out of the upper half
        // sampled below.
        MeshRenderer& r = MakeQuad("Unlit", Color::white(), Vector3(-2.0f + 0.13f * static_cast<float>(i), -1.0f, 0), 0.1f);
        r.SetSharedMaterial(shared);
    }
    MeshRenderer& left = MakeQuad("Unlit", Color::white(), Vector3(-1, 1, 0), 1.0f);
    MeshRenderer& right = MakeQuad("Unlit", Color::white(), Vector3(1, 1, 0), 1.0f);
    left.SetSharedMaterial(shared);
    right.SetSharedMaterial(shared);
    // Both renderers hold the same shared material up to here. material() has to give each one its
    // own to change; if it handed out the shared one, green, set last, would win on both sides.
    // The second call also sets the colour by property name, which must have the same effect.
    left.material().SetColor(Color::red());
    right.material().SetColor("_BaseColor", Color::green());
    // A second mesh cannot join the quads' instanced draw, so it accounts for the second of the
    // two draws.
    MeshRenderer& cube = MakeQuad("Unlit", Color::white(), Vector3(0, 0, 3), 1.0f);
    cube.mesh = ProceduralMeshes::Cube();

    const PixelImage img = Draw();
    EXPECT_EQ(renderer().lastFrame().drawCalls, 2) << "one draw per mesh";
    // 30 small quads, the two coloured ones and the cube.
    EXPECT_EQ(renderer().lastFrame().instances, 33);
    const auto red = [](const Color& c) { return c.r > 0.9f && c.g < 0.1f; };
    const auto green = [](const Color& c) { return c.g > 0.9f && c.r < 0.1f; };
    EXPECT_GT(img.FractionWhere(img.Fraction(0, 0, 0.5f, 0.5f), red), 0.05f);
    EXPECT_GT(img.FractionWhere(img.Fraction(0.5f, 0, 1, 0.5f), green), 0.05f);
}

TEST_F(GlRendererTest, ChangedMeshesAreUploadedAgain) {
    MakeCamera();
    MeshRenderer& r = MakeQuad("Unlit", Color::white(), Vector3(0), 3.0f);
    EXPECT_TRUE(Near(Centre(Draw()), Color::white()));
    // The material stays white, so magenta can only come from the new vertex colours. The mesh
    // object is the same as in the frame before, so the renderer has to notice that its contents
    // changed.
    r.mesh->SetColors(std::vector<Color>(static_cast<std::size_t>(r.mesh->vertexCount()), Color::magenta()));
    EXPECT_TRUE(Near(Centre(Draw()), Color::magenta()));
    // Both owners must let go for the old mesh to be freed: the fixture here, the renderer on the
    // next line. A new mesh may then be given the old one's address, and a GPU copy recognised by
    // address alone would still show magenta.
    quad_.reset();
    r.mesh = ProceduralMeshes::Quad();  // the old mesh is freed; a new one takes its place
    EXPECT_TRUE(Near(Centre(Draw()), Color::white()));
}

TEST_F(GlRendererTest, TransparentSurfacesBlendOverWhatIsBehindThem) {
    MakeCamera();
    // Created first, drawn last: the transparent pass follows the opaque one.
    MakeQuad("Unlit/Transparent", Color(1, 1, 1, 0.5f), Vector3(0, 0, -1), 2.0f);
    // Were the quads drawn in the order they were made, the white one would blend with the black
    // background and this one, lying behind it, could not show through.
    MakeQuad("Unlit", Color::blue(), Vector3(0, 0, 1), 6.0f);
    const Color c = Centre(Draw());
    // Half of white plus half of blue: (0.5, 0.5, 0 + 0.5 + 0.5). The tolerance is a little wider
    // because 0.5 falls between two byte values, 127 and 128.
    EXPECT_TRUE(Near(c, Color(0.5f, 0.5f, 1.0f), 3.0f / 255.0f)) << Describe(c);
}

TEST_F(GlRendererTest, FogBlendsDistantSurfacesIntoTheFogColour) {
    MakeCamera();
    MakeQuad("Unlit", Color::red(), Vector3(0), 4.0f);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.3f, 0.3f, 0.9f);
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 10;
    const Color half = Centre(Draw());  // five units away: halfway into the fog
    // The fog share is (5 - 0) / (10 - 0) = 0.5, so red (1, 0, 0) and fog (0.3, 0.3, 0.9) average
    // to (0.65, 0.15, 0.45).
    EXPECT_TRUE(Near(half, Color(0.65f, 0.15f, 0.45f), 3.0f / 255.0f)) << Describe(half);
    // The quad now lies beyond the end: 5 / 4 = 1.25 has to be held at 1, leaving pure fog colour.
    // Without that limit the blend would overshoot it.
    RenderSettings::fogEndDistance = 4;
    EXPECT_TRUE(Near(Centre(Draw()), RenderSettings::fogColor));
}

TEST_F(GlRendererTest, TheSunLightsFacesTowardsIt) {
    MakeCamera();
    MakeQuad("Standard", Color::white(), Vector3(0), 4.0f);
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    SceneObject& sun = SceneObject::Create("Sun");
    auto& light = sun.AddComponent<Light>();
    light.color = Color(1.0f, 0.5f, 0.25f);
    light.intensity = 0.5f;
    // Shining the way the camera looks: straight onto the quad's face.
    const Color lit = Centre(Draw());
    // Ambient plus colour times intensity, at full strength because the light meets the face
    // squarely: 0.2 + 1.0 * 0.5 = 0.7, 0.2 + 0.5 * 0.5 = 0.45 and 0.2 + 0.25 * 0.5 = 0.325.
    EXPECT_TRUE(Near(lit, Color(0.7f, 0.45f, 0.325f), 3.0f / 255.0f)) << Describe(lit);
    // Now the light travels towards the camera and reaches the quad from behind. Its share has to
    // stop at zero instead of going negative, which would darken the face below the ambient 0.2.
    sun.transform().SetEulerAngles(Vector3(0, 180, 0));
    const Color behind = Centre(Draw());
    EXPECT_TRUE(Near(behind, Color(0.2f, 0.2f, 0.2f), 3.0f / 255.0f)) << Describe(behind);
}

TEST_F(GlRendererTest, ShadowsDarkenTheGroundAtHighQualityOnly) {
    // The camera is above the block at y = 3, so it sees the block in the middle of the picture
    // and the ground around it.
    MakeTopCamera(10);
    SceneObject& ground = SceneObject::Create("Ground");
    auto& g = ground.AddComponent<MeshRenderer>();
    g.mesh = ProceduralMeshes::Plane(20, 20, 1, 1);
    g.SetSharedMaterial(std::make_shared<Material>("Standard"));
    SceneObject& block = SceneObject::Create("Block");
    block.transform().SetPosition(Vector3(0, 3, 0));
    auto& b = block.AddComponent<MeshRenderer>();
    b.mesh = ProceduralMeshes::Cube();
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(Color::gray());
    b.SetSharedMaterial(m);
    SceneObject& sun = SceneObject::Create("Sun");
    // Slanted, so the block's shadow falls beside the block.
    sun.transform().SetEulerAngles(Vector3(60, 0, 0));
    auto& light = sun.AddComponent<Light>();
    // With the sun pitched by 60 degrees, the shadow of the block's centre lands 3 / tan(60) =
    // about 1.7 units along +Z, clear of the spot straight below the block.
    light.shadows = LightShadows::Hard;

    // The shadow falls towards +Z, up the screen from the block.
    const auto shadowed = [](const PixelImage& img) { return img.At(img.width() / 2, img.height() / 2 - img.height() / 9); };
    QualitySettings::SetQualityLevel(QualitySettings::High);
    const PixelImage high = Draw();
    EXPECT_GT(renderer().lastFrame().shadowDrawCalls, 0);
    QualitySettings::SetQualityLevel(QualitySettings::Low);
    const PixelImage low = Draw();
    EXPECT_EQ(renderer().lastFrame().shadowDrawCalls, 0);
    // The same pixel of the same scene is compared at both levels, so the test needs no absolute
    // brightness: High must be darker by more than 0.2.
    EXPECT_LT(shadowed(high).grayscale() + 0.2f, shadowed(low).grayscale())
        << "high " << Describe(shadowed(high)) << " low " << Describe(shadowed(low));
}

TEST_F(GlRendererTest, TheSeaScrollsWithTheWaterOffset) {
    MakeTopCamera(12);
    SceneObject& sea = SceneObject::Create("Sea");
    auto& r = sea.AddComponent<MeshRenderer>();
    r.mesh = ProceduralMeshes::Plane(40, 40, 20, 20);
    auto water = std::make_shared<Material>("Water");
    water->SetColor(Color(0.2f, 0.6f, 0.9f));
    r.SetSharedMaterial(water);
    SceneObject& sun = SceneObject::Create("Sun");
    sun.transform().SetEulerAngles(Vector3(50, 20, 0));
    sun.AddComponent<Light>();

    // Gives the share of pixels, from 0 to 1, whose blue byte (offset 2 of each RGBA group)
    // differs by more than 4 steps. Both images must be of the same size, as `b` is read at the
    // indices of `a`.
    const auto difference = [](const PixelImage& a, const PixelImage& b) {
        long differing = 0;
        for (std::size_t i = 0; i < a.rgba().size(); i += 4)
            if (std::abs(int(a.rgba()[i + 2]) - int(b.rgba()[i + 2])) > 4) ++differing;
        return static_cast<float>(differing) / static_cast<float>(a.rgba().size() / 4);
    };
    const PixelImage still = Draw();
    // This has to hold before the last check can mean anything. If the sea moved by itself from
    // frame to frame, a difference after changing the offset would prove nothing.
    EXPECT_EQ(difference(still, Draw()), 0.0f) << "the same offset draws the same sea";
    const float blue = still.FractionWhere(still.Fraction(0, 0, 1, 1), [](const Color& c) { return c.b > c.r + 0.2f; });
    EXPECT_GT(blue, 0.95f);
    Shader::SetGlobalFloat("_WaterOffsetY", 3.7f);
    EXPECT_GT(difference(still, Draw()), 0.2f);
}

// The ripple camera looks down on the sea from above; whatever it draws
// turns the sea white at the same place, and once it draws nothing the sea
// is plain again.
TEST_F(GlRendererTest, FoamShowsOnTheSeaWhereTheRippleCameraDrewSomething) {
    constexpr int RIPPLES = 8;
    // The window's camera leaves the wake's layer out, so white in the middle of the picture can
    // only be foam on the sea and never the white wake itself.
    MakeTopCamera(12).cullingMask = ~(1 << RIPPLES);
    SceneObject& sea = SceneObject::Create("Sea");
    auto& r = sea.AddComponent<MeshRenderer>();
    r.mesh = ProceduralMeshes::Plane(40, 40, 20, 20);
    auto water = std::make_shared<Material>("Water");
    water->SetColor(Color(0.2f, 0.5f, 0.9f));
    r.SetSharedMaterial(water);

    RenderTexture ripples(64, 64, 16, "Ripples");
    Camera& above = MakeTopCamera(5);
    above.orthographic = true;
    above.orthographicSize = 10;
    above.depth = -1;
    // The ripple camera sees the wake and not the sea, so the sea is never drawn into the picture
    // it reads from.
    above.cullingMask = 1 << RIPPLES;
    above.targetTexture = &ripples;
    Shader::SetGlobalTexture("_GlobalEffectRT", &ripples);
    // Position and size repeat those of the ripple camera: height 5 above the origin and
    // orthographicSize 10. They tell the water where the picture lies on the sea, so if the camera
    // here is changed they must change with it, or the foam appears in the wrong place.
    Shader::SetGlobalVector("_Position", Vector4(0, 5, 0, 0));
    Shader::SetGlobalFloat("_OrthographicCamSize", 10);
    SceneObject& wake = SceneObject::Create("Wake");
    wake.layer = RIPPLES;
    auto& w = wake.AddComponent<MeshRenderer>();
    w.mesh = ProceduralMeshes::Plane(4, 4, 1, 1);
    auto white = std::make_shared<Material>("Unlit");
    white->SetColor(Color::white());
    w.SetSharedMaterial(white);

    Draw();  // the sea reads the ripple picture of the frame before
    PixelImage img = Draw();
    EXPECT_GT(Centre(img).r, 0.6f) << Describe(Centre(img));
    // The sea's own red is 0.2 and foam must push it above 0.6, so 0.45 separates the two with
    // room for light and waves on either side.
    EXPECT_LT(img.At(img.width() / 8, img.height() / 8).r, 0.45f) << "no foam away from the wake";

    // The camera itself stays on and clears its texture to black. The first Draw() empties the
    // picture and the second shows a sea that has read the empty one.
    wake.SetActive(false);
    Draw();
    img = Draw();
    EXPECT_LT(Centre(img).r, 0.45f) << Describe(Centre(img));
}

TEST_F(GlRendererTest, LinesAndParticlesAreDrawn) {
    MakeCamera();
    SceneObject& o = SceneObject::Create("Line");
    auto& line = o.AddComponent<LineRenderer>();
    const Vector3 points[] = {{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}};
    line.SetPositions(points);
    line.startWidth = line.endWidth = 0.5f;
    const GradientColorKey colours[] = {{Color::red(), 0}, {Color::red(), 1}};
    const GradientAlphaKey alphas[] = {{1, 0}, {1, 1}};
    line.colorGradient.SetKeys(colours, alphas);
    PixelImage img = Draw();
    EXPECT_TRUE(Near(Centre(img), Color::red())) << Describe(Centre(img));
    EXPECT_EQ(renderer().lastFrame().lines, 1);
    // Otherwise the red line would still cross the centre, where the particles' brightness is
    // measured.
    line.SetEnabled(false);

    SceneObject& spray = SceneObject::Create("Spray");
    spray.transform().SetPosition(Vector3(0, 0, 0));
    auto& ps = spray.AddComponent<ParticleSystem>();
    // With no speed and no shape to spread them, the particles stay together at the origin. With
    // playOnAwake off, the count of 5 is exactly what Emit added.
    ps.main.startSpeed = 0;
    ps.main.startSize = 1.5f;
    ps.main.playOnAwake = false;
    ps.shape.enabled = false;
    ps.Emit(5);
    img = Draw();
    EXPECT_EQ(renderer().lastFrame().particles, 5);
    EXPECT_GT(Centre(img).grayscale(), 0.9f) << Describe(Centre(img));
    EXPECT_TRUE(Near(img.At(2, 2), Color::black())) << "billboards are soft round sprites, not squares";
}

TEST_F(GlRendererTest, ADisabledCameraDrawsIntoItsTextureOnlyWhenAskedAndReadsBackBottomRowFirst) {
    ASSERT_EQ(RenderBackend::current(), &renderer()) << "the window backend draws for the game";
    RenderTexture target(16, 16, 16, "Picture");
    Camera& picture = MakeCamera(Color::clear());
    // A disabled camera is skipped by Draw(), so whatever ends up in the texture must come from
    // DrawCameraNow.
    picture.SetEnabled(false);
    picture.targetTexture = &target;
    // A green quad over the lower half of the picture only.
    MakeQuad("Unlit", Color::green(), Vector3(0, -1.5f, 0), 3.0f);
    MakeCamera(Color::blue(), 0).targetTexture = nullptr;

    Draw();
    EXPECT_TRUE(renderer().ReadPixels(target).empty()) << "the frame leaves a disabled camera alone";
    ASSERT_TRUE(renderer().DrawCameraNow(picture));
    const std::vector<std::uint8_t> pixels = renderer().ReadPixels(target);
    // Has to hold before the lambda below indexes into the buffer: 16 by 16 pixels of four bytes,
    // 1024 in all.
    ASSERT_EQ(pixels.size(), 16u * 16u * 4u);
    const auto at = [&](int x, int y) {
        // Rows are 16 pixels long with no padding, so at(8, 2) starts at byte (2 * 16 + 8) * 4 =
        // 160.
        const std::uint8_t* p = &pixels[static_cast<std::size_t>((y * 16 + x) * 4)];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(Near(at(8, 2), Color::green())) << "row 0 is the bottom of the picture";
    // Row 13 lies in the upper half, which the quad does not reach. Alpha is compared directly
    // because Near leaves it out.
    EXPECT_EQ(at(8, 13).a, 0.0f) << "the clear background stays transparent";
    Camera& none = MakeCamera();
    none.SetEnabled(false);
    EXPECT_FALSE(renderer().DrawCameraNow(none)) << "no texture to draw into";
}

}  // namespace
}  // namespace wl
