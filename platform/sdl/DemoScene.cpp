/*
 * Assembles the whole demo in code: the helpers make meshes, materials, scene pieces and interface
 * boxes, and Build places them in order. Build creates the DemoPilot early, then hands it each
 * rock, coin, the boat and the wake as they are made, and the pilot moves them from then on. Foam
 * travels a separate path: a quad under the boat is drawn by the ripple camera into a texture,
 * which the water shader gets through global values.
 */
#include "platform/sdl/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/RandomStream.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/meshes/ProceduralMeshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/DemoPilot.h"

namespace wl {

namespace {

constexpr Color SKY{0.62f, 0.84f, 0.96f, 1.0f};
constexpr Color SEA{0.18f, 0.62f, 0.86f, 1.0f};
constexpr Color DEEP_SEA{0.05f, 0.32f, 0.60f, 1.0f};
constexpr Color ROCK{0.56f, 0.52f, 0.50f, 1.0f};
constexpr Color GOLD{1.0f, 0.80f, 0.18f, 1.0f};
constexpr Color LOG{0.62f, 0.40f, 0.20f, 1.0f};
constexpr Color SAIL{0.97f, 0.95f, 0.90f, 1.0f};
// Goes both to the ripple camera and to the shader's _OrthographicCamSize, so the two agree on how
// much sea the picture covers.
constexpr float RIPPLE_SIZE = 12.0f;
constexpr int RIPPLE_PIXELS = 256;

// A lumpy stone: a sphere whose corners are pushed in or out by a smooth
// function of where they are, so shared corners move together and the
// facets stay closed.
std::shared_ptr<Mesh> RockMesh(int seed) {
    // The seed only shifts the phases of the waves, so a given seed yields the same stone again.
    // The bump stays within 1.7 either way, which keeps the scale between about 0.73 and 1.27 and
    // the corners away from the centre.
    auto mesh = ProceduralMeshes::Sphere(5, 7);
    const float s = static_cast<float>(seed) * 1.7f;
    std::vector<Vector3> v = mesh->vertices();
    for (Vector3& p : v) {
        const float bump = std::sin(p.x * 7.1f + s) * std::cos(p.y * 5.3f - s) + std::sin(p.z * 6.7f + s * 0.5f) * 0.7f;
        p *= 1.0f + 0.16f * bump;
    }
    mesh->SetVertices(std::move(v));
    // The normals of the smooth sphere no longer fit once the corners have moved.
    mesh->RecalculateNormals();
    mesh->name = "Rock " + std::to_string(seed);
    return mesh;
}

// White in the middle fading to nothing at the edge: soft foam for the ripple camera.
std::shared_ptr<Texture> SoftSpot() {
    constexpr int SIZE = 32;
    auto t = std::make_shared<Texture>(SIZE, SIZE, "Soft Spot");
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            // Maps pixel centres to -1..1: column 0 gives about -0.97 and column 31 about 0.97.
            // The half pixel keeps the spot symmetrical.
            const float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / SIZE * 2 - 1;
            // Beyond a radius of 1, as in the corners, the difference goes negative and is clamped
            // to black. The fade lies in the colour while alpha stays 1, which suits the ripple
            // camera's black background.
            const float v = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            t->SetPixel(x, y, Color(v, v, v, 1));
        }
    t->wrapMode = TextureWrapMode::Clamp;
    t->Apply();
    return t;
}

// Position, angles and scale are local to the parent; a null parent puts the piece at the top of
// the scene. The object is returned so that the caller can adjust it further, as Build does with
// the sea's shadows and the foam's layer.
SceneObject& Piece(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material, const Vector3& position, const Vector3& euler,
                   const Vector3& scale) {
    SceneObject& o = SceneObject::Create(name, parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles(euler);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    // Rocks, coins and logs each pass one material to many pieces, so a change to that shared
    // material shows on all pieces still using it.
    r.SetSharedMaterial(std::move(material));
    return o;
}

std::shared_ptr<Material> Paint(const char* shader, const Color& c) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor(c);
    return m;
}

RectTransform& Box(const char* name, RectTransform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                   Vector2 size) {
    RectTransform& r = RectTransform::Create(name, &parent);
    r.SetAnchors(anchorMin, anchorMax);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return r;
}

// The one anchor serves as both corners of the box, so the picture keeps its size whatever the
// parent's.
Image& Picture(const char* name, RectTransform& parent, const char* sprite, const Color& color, Vector2 anchor,
               Vector2 position, Vector2 size, ImageType type = ImageType::Simple) {
    RectTransform& r = Box(name, parent, anchor, anchor, position, size);
    auto& image = r.sceneObject().AddComponent<Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.type = type;
    return image;
}

// Takes two anchors so that the text box can span part of its parent. The text starts out white; a
// caller wanting another colour sets it afterwards, as the hint does.
Text& Label(const char* name, RectTransform& parent, const char* text, float size, TextAlignment alignment,
            Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 boxSize) {
    RectTransform& r = Box(name, parent, anchorMin, anchorMax, position, boxSize);
    auto& label = r.sceneObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    label.SetColor(Color::white());
    return label;
}

// The run's interface as the game lays it out: a top bar with the distance
// and the coins, and the hint to steer near the bottom.
void BuildInterface() {
    // The distance and the coin count are fixed text, and DemoPilot does not touch them.
    Canvas& canvas = Canvas::Create("Interface");
    RectTransform& root = canvas.rectTransform();
    // Anchored across the full width at the top of the root; the negative width takes 60 off that
    // span.
    RectTransform& bar = Box("Top Bar", root, {0, 1}, {1, 1}, {0, -110}, {-60, 170});
    auto& panel = bar.sceneObject().AddComponent<Image>();
    panel.SetSprite(InterfaceSprites::PANEL);
    panel.type = ImageType::Sliced;
    panel.SetColor(Color(0.06f, 0.18f, 0.33f, 0.82f));
    Label("Distance", bar, "1 284 m", 84, TextAlignment::Left, {0, 0}, {0.6f, 1}, {40, 0}, {-40, 0});
    Picture("Coin Icon", bar, InterfaceSprites::COIN, Color::white(), {1, 0.5f}, {-250, 0}, {96, 96});
    Label("Coins", bar, "37", 84, TextAlignment::Right, {0.7f, 0}, {1, 1}, {-40, 0}, {-80, 0});
    Text& hint = Label("Hint", root, "Hold and slide to steer", 64, TextAlignment::Center, {0, 0}, {1, 0}, {0, 820},
                       {0, 120});
    hint.SetWeight(0.2f);
    hint.SetColor(Color(1, 1, 1, 0.9f));
}

}  // namespace

void DemoScene::Build() {
    // The fixed seed gives the same sequence of draws on every build. Adding or removing a draw
    // changes the size and place of the objects made after it.
    RandomStream random(2024);
    // Fog and camera background share SKY, so distant things melt into the sky. Linear fog is half
    // strength at 65, midway between 35 and 95, and complete before the far plane at 120 cuts
    // anything off.
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 35.0f;
    RenderSettings::fogEndDistance = 95.0f;
    RenderSettings::fogColor = SKY;
    RenderSettings::ambientLight = Color(0.42f, 0.48f, 0.58f, 1.0f);

    SceneObject& cameraObject = SceneObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition(Vector3(0, 15, -9));
    cameraObject.transform().LookAt(Vector3(0, 0, 7));
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    camera.farClipPlane = 120.0f;
    camera.backgroundColor = SKY;
    // Every layer bit except RIPPLE_LAYER, the exact opposite of the ripple camera's mask below.
    // The foam quad would otherwise show up as a plain square under the boat.
    camera.cullingMask = ~(1 << RIPPLE_LAYER);

    SceneObject& sun = SceneObject::Create("Sun");
    sun.transform().SetEulerAngles(Vector3(50, -30, 0));
    auto& light = sun.AddComponent<Light>();
    light.color = Color(1.0f, 0.96f, 0.88f, 1.0f);
    light.intensity = 1.05f;
    light.shadows = LightShadows::Soft;
    light.shadowStrength = 0.6f;

    auto water = Paint("Water", SEA);
    water->SetColor("_DeepColor", DEEP_SEA);
    auto& sea = Piece("Sea", nullptr, ProceduralMeshes::Plane(44, 100, 22, 50), water, Vector3(0, 0, 34), Vector3(0),
                      Vector3(1));
    sea.GetComponent<MeshRenderer>()->castShadows = false;

    SceneObject& pilotObject = SceneObject::Create("Demo Pilot");
    auto& pilot = pilotObject.AddComponent<DemoPilot>();

    // The ripple camera looks straight down on the boat's surroundings and
    // draws only the foam layer; the sea reads its picture as foam.
    pilot.rippleTexture = std::make_shared<RenderTexture>(RIPPLE_PIXELS, RIPPLE_PIXELS, 16, "Ripples");
    SceneObject& rippleObject = SceneObject::Create("Ripple Camera");
    const Vector3 ripplePosition(0, 20, 4);
    rippleObject.transform().SetPosition(ripplePosition);
    rippleObject.transform().SetEulerAngles(Vector3(90, 0, 0));
    auto& ripple = rippleObject.AddComponent<Camera>();
    ripple.orthographic = true;
    ripple.orthographicSize = RIPPLE_SIZE;
    ripple.depth = -1;
    ripple.backgroundColor = Color::black();
    ripple.cullingMask = 1 << RIPPLE_LAYER;
    // The camera and the shader global get bare pointers, and the pilot holds the shared owner.
    // The pilot's reference must therefore stay in place as long as either of them uses the
    // texture.
    ripple.targetTexture = pilot.rippleTexture.get();
    Shader::SetGlobalTexture("_GlobalEffectRT", pilot.rippleTexture.get());
    // These two globals describe the ripple camera to the water shader. They are set once, which
    // works because the camera stays put; if it is moved or resized, they have to be set again.
    Shader::SetGlobalVector("_Position", Vector4(ripplePosition, 0.0f));
    Shader::SetGlobalFloat("_OrthographicCamSize", RIPPLE_SIZE);

    const std::shared_ptr<Mesh> rocks[3] = {RockMesh(1), RockMesh(2), RockMesh(3)};
    auto stone = Paint("Standard", ROCK);
    for (int i = 0; i < ROCKS; ++i) {
        const float size = random.Range(0.9f, 1.9f);
        // The three meshes take turns, ten rocks each. The z range ends at 44, which is also
        // WRAP_BEHIND + WRAP_LENGTH, so the rocks start within the stretch the pilot wraps them
        // through.
        auto& rock = Piece("Rock", nullptr, rocks[i % 3], stone,
                           Vector3(random.Range(-7.0f, 7.0f), 0.1f, random.Range(-8.0f, 44.0f)),
                           Vector3(0, random.Range(0.0f, 360.0f), 0), Vector3(size, size * 0.75f, size));
        auto* r = rock.GetComponent<MeshRenderer>();
        // Every fifth rock glows as a damaged one does in the game.
        if (i % 5 == 0) r->material().SetColor("_EmissionColor", Color(0.55f, 0.12f, 0.04f, 1.0f));
        pilot.drifting.emplace_back(&rock.transform());
    }

    auto gold = Paint("Standard", GOLD);
    gold->SetColor("_EmissionColor", Color(0.35f, 0.24f, 0.0f, 1.0f));
    const auto coinMesh = ProceduralMeshes::Cylinder(14);
    for (int i = 0; i < COINS; ++i) {
        // The holder drifts and spins while the face beneath it keeps its own tilt of 90 degrees,
        // which stands the disc on its edge. Spinning the upright holder turns the coin about the
        // vertical.
        auto& holder = SceneObject::Create("Coin");
        holder.transform().SetPosition(Vector3(random.Range(-6.0f, 6.0f), 0.7f, random.Range(-4.0f, 44.0f)));
        Piece("Coin Face", &holder.transform(), coinMesh, gold, Vector3(0), Vector3(90, 0, 0), Vector3(0.75f, 0.12f, 0.75f));
        pilot.drifting.emplace_back(&holder.transform());
        pilot.spinning.emplace_back(&holder.transform());
    }

    SceneObject& boat = SceneObject::Create("Boat");
    boat.transform().SetPosition(Vector3(0, 0.15f, 0));
    auto wood = Paint("Standard", LOG);
    const auto log = ProceduralMeshes::Cylinder(8);
    // The logs sit at x -0.6, -0.2, 0.2 and 0.6, a spacing equal to their scale of 0.4, and the
    // turn about x lays them along the boat.
    for (int i = 0; i < 4; ++i)
        Piece("Log", &boat.transform(), log, wood, Vector3(-0.6f + 0.4f * static_cast<float>(i), 0, 0), Vector3(90, 0, 0),
              Vector3(0.4f, 2.4f, 0.4f));
    Piece("Mast", &boat.transform(), log, wood, Vector3(0, 1.0f, 0.2f), Vector3(0), Vector3(0.1f, 1.8f, 0.1f));
    Piece("Sail", &boat.transform(), ProceduralMeshes::Cube(), Paint("Standard", SAIL), Vector3(0, 1.2f, 0.3f),
          Vector3(0), Vector3(1.2f, 1.1f, 0.06f));
    auto foam = Paint("Unlit", Color(0.8f, 0.8f, 0.8f, 1));
    foam->SetMainTexture(SoftSpot());
    // As a child of the boat the foam follows its steering, so the foam in the ripple picture
    // shifts with it. The turn about x lays the quad flat, facing the camera overhead.
    auto& foamQuad = Piece("Foam", &boat.transform(), ProceduralMeshes::Quad(), foam, Vector3(0, 0, -0.6f),
                           Vector3(90, 0, 0), Vector3(1.6f, 3.2f, 1));
    foamQuad.layer = RIPPLE_LAYER;
    pilot.boat = Ref<Transform>(&boat.transform());

    // The emitter rides at the stern, but its particles live in world space, so drops already
    // thrown stay behind when the boat swerves. At 45 a second and 0.9 seconds each, about 40 are
    // in the air at once.
    SceneObject& spray = SceneObject::Create("Spray", &boat.transform());
    spray.transform().SetLocalPosition(Vector3(0, 0.1f, -1.3f));
    spray.transform().SetLocalEulerAngles(Vector3(-90, 0, 0));
    auto& ps = spray.AddComponent<ParticleSystem>();
    ps.main.startSpeed = 2.2f;
    ps.main.startLifetime = 0.9f;
    ps.main.startSize = 0.3f;
    ps.main.gravityModifier = 0.45f;
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.main.startColor = Color(1, 1, 1, 0.85f);
    ps.emission.rateOverTime = 45.0f;
    ps.shape.angle = 35.0f;
    ps.shape.radius = 0.35f;

    // Not a child of the boat, since DemoPilot works out each point from the boat's position
    // itself. Point 0 is at the stern, so the line widens from 0.9 to 2.2 and fades from 0.55 to
    // nothing going away from the boat.
    SceneObject& wakeObject = SceneObject::Create("Wake");
    auto& wake = wakeObject.AddComponent<LineRenderer>();
    wake.startWidth = 0.9f;
    wake.endWidth = 2.2f;
    const GradientColorKey colours[] = {{Color::white(), 0.0f}, {Color(0.85f, 0.95f, 1.0f, 1.0f), 1.0f}};
    const GradientAlphaKey alphas[] = {{0.55f, 0.0f}, {0.0f, 1.0f}};
    wake.colorGradient.SetKeys(colours, alphas);
    wake.material = Paint("Unlit/Transparent", Color::white());
    wake.material->renderQueue = Material::QUEUE_TRANSPARENT;
    pilot.wake = Ref<LineRenderer>(&wake);

    BuildInterface();
}

}  // namespace wl
