/*
 * Builds the meshes and materials of the scenes' models in code. Each boat function adds coloured
 * parts to one MeshBuilder through the Rod, Box and Oar helpers, and Boat picks the function by
 * key and turns the finished parts into a single mesh. Rocks, cliffs and clouds take their
 * variation from a seed, so equal seeds ask for equal shapes, and Hazard keeps its results in a
 * cache. SeaObject joins both halves: it lays a middle sheet and two side strips on matching rows
 * and draws all three with one material.
 */
#include "game/scenes/Art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/meshes/CloudPuffMesh.h"
#include "engine/render/meshes/HullMesh.h"
#include "engine/render/meshes/Icosphere.h"
#include "engine/render/meshes/LatheShapes.h"
#include "engine/render/meshes/MeshBuilder.h"
#include "engine/render/meshes/ProceduralMeshes.h"

namespace wl {

namespace {

// Builders work with Y up and the bow along +Z; the game wants up towards the
// camera (-Z) and the bow up the screen (+Y).
const Matrix4 GAME_FRAME = glm::rotate(Matrix4(1.0f), glm::radians(-90.0f), Vector3(1, 0, 0));
// Boats are drawn a little larger than their hit box so they read on a phone.
constexpr float BOAT_SCALE = 1.25f;

// Products of these apply from right to left: At(p) * Turn(a, axis) * Scale(s) sizes a part about
// its own origin, then turns it, then moves it. Swapping the order would swing or stretch the
// offset as well.
Matrix4 At(const Vector3& p) { return glm::translate(Matrix4(1.0f), p); }
Matrix4 Turn(float degrees, const Vector3& axis) { return glm::rotate(Matrix4(1.0f), glm::radians(degrees), axis); }
Matrix4 Scale(const Vector3& s) { return glm::scale(Matrix4(1.0f), s); }

const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// A cylinder `diameter` wide from `from` to `to`.
void Rod(MeshBuilder& b, const Matrix4& frame, const Vector3& from, const Vector3& to, float diameter,
         const Color& c, int segments = 8) {
    // The two ends must differ, because the direction comes from dividing by their distance.
    const Vector3 d = to - from;
    const float length = glm::length(d);
    const Vector3 dir = d / length;
    const Vector3 axis = glm::cross(Y, dir);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const float angle = std::acos(std::clamp(glm::dot(Y, dir), -1.0f, 1.0f));
    // A rod along Y has no usable cross product, and normalizing a near-zero axis would give NaN.
    // Pointing up needs no turn, and pointing down is a half turn about X.
    const Matrix4 turn = glm::length(axis) < 1e-5f ? (dir.y < 0 ? Turn(180, X) : Matrix4(1.0f))
                                                   : glm::rotate(Matrix4(1.0f), angle, glm::normalize(axis));
    // The cylinder is centred on the midpoint, with its Y axis scaled to the rod's length and X
    // and Z to its diameter.
    b.AddMesh(*ProceduralMeshes::Cylinder(segments),
              frame * At((from + to) * 0.5f) * turn * Scale({diameter, length, diameter}), c);
}

void Box(MeshBuilder& b, const Matrix4& frame, const Vector3& centre, const Vector3& size, const Color& c) {
    b.AddBox(frame * At(centre), size, c);
}

// An oar or paddle: a shaft with a flat blade at its outer end.
void Oar(MeshBuilder& b, const Matrix4& frame, const Vector3& grip, const Vector3& blade, const Color& shaft,
         const Color& tip) {
    Rod(b, frame, grip, blade, 0.06f, shaft, 6);
    const Vector3 dir = glm::normalize(blade - grip);
    // Only the heading is taken, so the blade lies level even when the shaft slopes. The canoe's
    // paddle runs (1.1, -0.15, -0.6) from grip to blade, which gives a yaw of about 119 degrees
    // and lines the blade's long Z side up with the shaft seen from above.
    const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    b.AddBox(frame * At(blade) * Turn(yaw, Y), {0.08f, 0.04f, 0.32f}, tip);
}

void Raft(MeshBuilder& b, const Matrix4& f, const Color& wood) {
    for (int i = 0; i < 5; ++i) {
        // Logs sit at -0.52, -0.26, 0, 0.26 and 0.52. At 0.27 thick they overlap by 0.01, so no
        // gap shows between them.
        const float x = -0.52f + 0.26f * static_cast<float>(i);
        // Odd logs are shorter for a ragged outline: they run from -1.03 to 1.09, the even ones
        // from -1.15 to 1.15.
        const float lag = (i % 2 == 0) ? 0.0f : 0.12f;
        Rod(b, f, {x, 0, -1.15f + lag}, {x, 0, 1.15f - lag * 0.5f}, 0.27f, wood, 7);
    }
    for (float z : {-0.75f, 0.75f}) Box(b, f, {0, 0.15f, z}, {1.4f, 0.07f, 0.2f}, Palette::DARK_WOOD);
    // A crate and a little mast with a pennant.
    Box(b, f, {0.25f, 0.3f, -0.35f}, {0.42f, 0.36f, 0.42f}, Palette::PLANK);
    Rod(b, f, {-0.2f, 0.1f, 0.2f}, {-0.2f, 1.1f, 0.2f}, 0.07f, Palette::DARK_WOOD, 6);
    const std::array<Vector2, 3> flag{{{0, 0}, {0, 0.32f}, {0.55f, 0.16f}}};
    b.AddPrism(f * At({-0.2f, 0.75f, 0.2f}) * Turn(-60, Y), flag, 0.05f, Palette::HULL_RED);
}

void Canoe(MeshBuilder& b, const Matrix4& f) {
    HullShape hull;
    hull.length = 2.8f;
    hull.beam = 0.72f;
    hull.depth = 0.36f;
    hull.sternWidth = 0.0f;
    hull.flatness = 0.2f;
    hull.sections = 10;
    HullMesh::Add(b, hull, f * At({0, 0.1f, 0}), Palette::HULL_RED, Palette::PLANK);
    for (float z : {-0.65f, 0.55f}) Box(b, f, {0, 0.13f, z}, {0.62f, 0.05f, 0.16f}, Palette::DARK_WOOD);
    Oar(b, f, {-0.35f, 0.35f, 0.25f}, {0.75f, 0.2f, -0.35f}, Palette::DARK_WOOD, Palette::SUNNY);
}

void Rowboat(MeshBuilder& b, const Matrix4& f) {
    HullShape hull;
    hull.length = 2.5f;
    hull.beam = 1.2f;
    hull.depth = 0.42f;
    hull.sternWidth = 0.65f;
    hull.bowFullness = 1.3f;
    hull.flatness = 0.5f;
    HullMesh::Add(b, hull, f * At({0, 0.12f, 0}), Palette::HULL_WHITE, Palette::TEAL);
    Box(b, f, {0, 0.16f, 0.1f}, {1.0f, 0.06f, 0.22f}, Palette::PLANK);
    Box(b, f, {0, 0.16f, -0.8f}, {0.7f, 0.06f, 0.2f}, Palette::PLANK);
    // The sign mirrors one oar onto both sides: grips at 0.3 from the middle line and blades at
    // 0.95, well outside the half beam of 0.6.
    for (float side : {-1.0f, 1.0f})
        Oar(b, f, {side * 0.3f, 0.3f, 0.05f}, {side * 0.95f, 0.05f, -0.4f}, Palette::DARK_WOOD, Palette::DARK_WOOD);
}

void Sailboat(MeshBuilder& b, const Matrix4& f) {
    HullShape hull;
    hull.length = 2.7f;
    hull.beam = 1.05f;
    hull.depth = 0.45f;
    hull.sternWidth = 0.55f;
    hull.flatness = 0.3f;
    hull.sections = 10;
    HullMesh::Add(b, hull, f * At({0, 0.12f, 0}), Palette::NAVY, Palette::PLANK);
    Box(b, f, {0, 0.22f, -0.75f}, {0.55f, 0.2f, 0.5f}, Palette::HULL_WHITE);
    Rod(b, f, {0, 0.1f, 0.35f}, {0, 2.0f, 0.35f}, 0.08f, Palette::DARK_WOOD, 6);
    // Sheeted out over the side, so the sails read from above.
    const std::array<Vector2, 3> main{{{0, 0}, {0, 1.7f}, {-1.25f, 0}}};
    // The turn about Y acts first and swings the sail's foot aft. The turn about Z then leans the
    // whole sail towards -X: its 1.7 high peak ends about 1.3 to the side and 1.1 up. The jib
    // leans by the same 50 degrees, so the two must change together.
    b.AddPrism(f * At({0.02f, 0.3f, 0.35f}) * Turn(50, Z) * Turn(-105, Y), main, 0.05f, Palette::SAIL);
    const std::array<Vector2, 3> jib{{{0, 0}, {0, 1.35f}, {0.85f, 0}}};
    b.AddPrism(f * At({0.02f, 0.3f, 0.4f}) * Turn(50, Z) * Turn(-80, Y), jib, 0.05f, Palette::CORAL);
}

void Motorboat(MeshBuilder& b, const Matrix4& f) {
    HullShape hull;
    hull.length = 2.7f;
    hull.beam = 1.1f;
    hull.depth = 0.4f;
    hull.sternWidth = 0.85f;
    hull.bowFullness = 0.7f;
    hull.flatness = 0.1f;
    hull.sections = 10;
    HullMesh::Add(b, hull, f * At({0, 0.14f, 0}), Palette::HULL_RED, Palette::HULL_WHITE);
    // A stripe along each side of the hull, a cockpit and a raked windscreen.
    Box(b, f, {0, 0.2f, -0.3f}, {0.8f, 0.16f, 0.9f}, Palette::PLANK);
    // The negative turn about X tips the top edge of the screen towards the stern.
    b.AddBox(f * At({0, 0.36f, 0.25f}) * Turn(-35, X), {0.85f, 0.32f, 0.05f}, Palette::GLASS);
    Box(b, f, {0, 0.28f, 0.55f}, {0.5f, 0.16f, 0.5f}, Palette::HULL_WHITE);
    // The outboard engine hangs off the transom.
    Box(b, f, {0, 0.3f, -1.42f}, {0.34f, 0.4f, 0.3f}, Palette::SOOT);
    Box(b, f, {0, 0.5f, -1.42f}, {0.3f, 0.08f, 0.26f}, Palette::SUNNY);
}

void Steamer(MeshBuilder& b, const Matrix4& f) {
    HullShape hull;
    hull.length = 2.9f;
    hull.beam = 1.2f;
    hull.depth = 0.45f;
    hull.sternWidth = 0.8f;
    hull.bowFullness = 1.6f;
    hull.flatness = 0.8f;
    hull.sections = 10;
    HullMesh::Add(b, hull, f * At({0, 0.15f, 0}), Palette::NAVY, Palette::HULL_RED);
    Box(b, f, {0, 0.38f, -0.3f}, {0.85f, 0.46f, 1.5f}, Palette::HULL_WHITE);
    Box(b, f, {0, 0.66f, -0.55f}, {0.6f, 0.12f, 0.7f}, Palette::SUNNY);
    for (float z : {0.05f, -0.55f}) {
        Rod(b, f, {0, 0.6f, z}, {0, 1.35f, z}, 0.3f, Palette::HULL_RED, 10);
        // The dark top starts 0.05 inside the funnel and is narrower than it, so just the last
        // 0.07 stands out above the rim.
        Rod(b, f, {0, 1.3f, z}, {0, 1.42f, z}, 0.22f, Palette::SOOT, 10);
    }
    // Paddle wheels either side, in their boxes.
    for (float side : {-1.0f, 1.0f}) {
        // A rod 0.24 long and 0.75 thick is a disc standing on edge. Its top reaches 0.525, inside
        // the cover below, which spans 0.49 to 0.55.
        Rod(b, f, {side * 0.58f, 0.15f, 0.0f}, {side * 0.82f, 0.15f, 0.0f}, 0.75f, Palette::HULL_RED, 10);
        Box(b, f, {side * 0.7f, 0.52f, 0.0f}, {0.3f, 0.06f, 0.6f}, Palette::SUNNY);
    }
}

}  // namespace

std::shared_ptr<Mesh> Art::Boat(std::string_view key, const Color& wood) {
    MeshBuilder b;
    // Part sizes in the boat functions are before this scale: the raft's 2.3 long logs come out
    // 2.875 long. Only the raft uses `wood`.
    const Matrix4 f = GAME_FRAME * Scale(Vector3(BOAT_SCALE));
    if (key == "raft") Raft(b, f, wood);
    else if (key == "canoe") Canoe(b, f);
    else if (key == "rowboat") Rowboat(b, f);
    else if (key == "sailboat") Sailboat(b, f);
    else if (key == "motorboat") Motorboat(b, f);
    else if (key == "steamer") Steamer(b, f);
    else return nullptr;
    return b.Finish("Boat " + std::string(key));
}

std::shared_ptr<Mesh> Art::Rock(std::uint32_t seed) {
    LumpShape s;
    // The three remainders vary detail, roughness and frequency separately, and their combination
    // repeats every 12 seeds. Seed 5 gives 2 subdivisions, roughness 0.35 and frequency 1.7. The
    // seed itself also goes into the lump.
    s.subdivisions = 1 + static_cast<int>(seed % 2u);
    s.roughness = 0.3f + 0.05f * static_cast<float>(seed % 4u);
    s.frequency = 1.3f + 0.2f * static_cast<float>(seed % 3u);
    s.seed = seed;
    s.floor = -0.35f;
    MeshBuilder b;
    Icosphere::AddLump(b, s, GAME_FRAME, Color::white());
    return b.Finish("Rock");
}

std::shared_ptr<Mesh> Art::Cliff(std::uint32_t seed) {
    MeshBuilder b;
    for (int i = 0; i < 3; ++i) {
        LumpShape s;
        s.subdivisions = 1;
        s.roughness = 0.35f;
        // Steps of 7 keep the three lumps of neighbouring seeds apart: seed 2 uses 14 to 16, seed
        // 3 uses 21 to 23.
        s.seed = seed * 7u + static_cast<std::uint32_t>(i);
        s.floor = -0.4f;
        s.ceiling = 0.45f;
        const float x = -0.32f + 0.32f * static_cast<float>(i);
        const float size = i == 1 ? 0.75f : 0.6f;
        Icosphere::AddLump(b, s, GAME_FRAME * At({x, 0, 0.05f * static_cast<float>(i - 1)}) * Scale({size, 1.0f, 0.9f}),
                           Color::white());
    }
    return b.Finish("Cliff");
}

std::shared_ptr<Mesh> Art::Hazard(std::string_view name, bool cliff, const Vector3& size) {
    static std::map<std::string, std::shared_ptr<Mesh>> built;
    // Depth and `cliff` are not in the key, so the first call for a name, width and height settles
    // the shape. Callers must pass the same `cliff` for the same key.
    const std::string key = std::string(name) + "/" + std::to_string(size.x) + "/" + std::to_string(size.y);
    auto& mesh = built[key];
    if (!mesh) {
        // The seed lies between 1 and 65536. std::hash may differ between standard libraries, so a
        // hazard's shape is not fixed across platforms.
        const auto seed = static_cast<std::uint32_t>(std::hash<std::string>{}(key) & 0xFFFFu) + 1u;
        mesh = cliff ? Cliff(seed) : Rock(seed);
    }
    return mesh;
}

std::shared_ptr<Mesh> Art::Coin() {
    MeshBuilder b;
    LatheShapes::AddCoin(b, GAME_FRAME, Color::white(), 0.18f, 18);
    return b.Finish("Coin");
}

std::shared_ptr<Mesh> Art::Gem() {
    MeshBuilder b;
    LatheShapes::AddGem(b, GAME_FRAME, Color::white(), 7);
    return b.Finish("Gem");
}

std::shared_ptr<Mesh> Art::Cloud(std::uint32_t seed) {
    MeshBuilder b;
    // No GAME_FRAME here, unlike the other models: the puffs are built with screen-up along Y
    // already. Seed 7 passes 4 as the second argument, whose range is 3 to 5.
    CloudPuffMesh::Add(b, 3 + static_cast<int>(seed % 3u), seed, Matrix4(1.0f), Palette::CLOUD);
    return b.Finish("Cloud");
}

std::shared_ptr<Mesh> Art::Sea(float width, float length) {
    // Cell counts truncate, so cells stretch to fill the sheet: a length of 90 gives 56 rows of
    // about 1.607. A side under 1.6 would give none.
    return ProceduralMeshes::Plane(width, length, static_cast<int>(width / 1.6f), static_cast<int>(length / 1.6f));
}

std::shared_ptr<Mesh> Art::SeaSide(float innerX, float outerX, float length) {
    constexpr float CELL = 1.6f;
    const int cellsX = std::max(1, static_cast<int>(std::abs(outerX - innerX) / CELL));
    // This must stay the same division as in Sea, or the rows along the seam no longer meet.
    const int cellsY = std::max(1, static_cast<int>(length / CELL));
    // Columns keep the exact cell width, so the strip may stop short of `outerX`: from 20 to 88 it
    // has 42 cells and ends at 87.2.
    const float step = outerX >= innerX ? CELL : -CELL;
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    const auto row = static_cast<std::uint32_t>(cellsX + 1);
    for (int j = 0; j <= cellsY; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            // Rows as the sea works them out, so the seam's vertices are the sea's own.
            const float v = static_cast<float>(j) / static_cast<float>(cellsY);
            positions.push_back({innerX + step * static_cast<float>(i), 0.0f, (v - 0.5f) * length});
            uvs.push_back({static_cast<float>(i) / static_cast<float>(cellsX), v});
        }
    for (int j = 0; j < cellsY; ++j)
        for (int i = 0; i < cellsX; ++i) {
            // `a` and `c` are the same column in this row and the next. With 42 cells a row holds
            // 43 vertices, so row 1, column 2 gives 45 and 88.
            const std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            const std::uint32_t c = a + row;
            // Facing the same way as the sea whichever way the strip runs.
            if (step > 0)
                indices.insert(indices.end(), {a, c, a + 1, a + 1, c, c + 1});
            else
                indices.insert(indices.end(), {a, a + 1, c, a + 1, c + 1, c});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sea Side";
    mesh->SetVertices(std::move(positions));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(indices));
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Material> Art::VertexColoured() {
    // One instance is shared by every caller, so changing a property on it changes all objects
    // drawn with it. Solid and Glowing return a new material on each call.
    static const auto material = std::make_shared<Material>("Standard", "Vertex Coloured");
    return material;
}

std::shared_ptr<Material> Art::CloudMaterial() {
    static const auto material = [] {
        auto m = std::make_shared<Material>("Standard", "Cloud");
        m->SetColor("_EmissionColor", Palette::CLOUD_GLOW);
        return m;
    }();
    return material;
}

std::shared_ptr<Material> Art::Solid(const Color& color) {
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(color);
    return m;
}

std::shared_ptr<Material> Art::Glowing(const Color& color) {
    auto m = Solid(color);
    m->SetColor("_EmissionColor", color * Palette::PICKUP_GLOW);
    return m;
}

SceneObject& Art::SeaObject(const char* name, const Color& color, const char* shader) {
    constexpr float WIDTH = 40, LENGTH = 90, REACH = 88;
    SceneObject& o = SceneObject::Create(name);
    o.transform().SetPosition({0, 10, 0.6f});
    // Turning the sheet sends its length up the screen, so around y = 10 it covers -35 to 55.
    o.transform().SetEulerAngles({-90, 0, 0});  // the plane faces the camera
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Sea(WIDTH, LENGTH);
    r.SetSharedMaterial(Sea(color, shader, name));
    r.castShadows = false;
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& part = SceneObject::Create(side < 0 ? "Sea Left" : "Sea Right", &o.transform());
        auto& pr = part.AddComponent<MeshRenderer>();
        // The inner edge is half the middle sheet's width, 20 to either side. Width and length
        // must come from the same constants as the sheet for the seam to close.
        pr.mesh = SeaSide(side * WIDTH * 0.5f, side * REACH, LENGTH);
        pr.SetSharedMaterial(r.sharedMaterial());
        pr.castShadows = false;
    }
    return o;
}

std::shared_ptr<Material> Art::Sea(const Color& color, const char* shader, const char* name) {
    auto m = std::make_shared<Material>(shader, name);
    m->SetColor(color);
    m->SetColor("_DeepColor", Palette::DEEP_WATER);
    m->SetColor("_EmissionColor", color * Palette::WATER_GLOW);
    m->SetFloat("_WaveHeight", 0.35f);
    return m;
}

// Writes a static setting rather than anything in the scene, so it stays in force until something
// assigns it again.
void Art::ApplyLighting() { RenderSettings::ambientLight = Palette::AMBIENT; }

}  // namespace wl
