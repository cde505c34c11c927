/*
 * Describes each interface sprite as a stack of coloured signed distance shapes and rasterises
 * them into an atlas. Recipes lists the sprites, with shapes built from the distance helpers in
 * pixel coordinates, y pointing up. Build walks that list and gives the atlas a pixel function,
 * which has Paint turn each layer's distance into coverage and blend the layers. Distances are
 * negative inside a shape, so min joins two shapes, and max with a negated one cuts it out.
 */
#include "engine/ui/InterfaceSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/SpriteAtlas.h"

namespace wl {

namespace {

using Sdf = std::function<float(Vector2)>;

float Circle(Vector2 p, Vector2 c, float r) { return glm::length(p - c) - r; }

// `half` includes the rounding: the box is shrunk by r, measured, then grown by r again. With a
// half size of 47 and r of 24, a point 47 from the centre along x gives 24 - 24 = 0, right on the
// edge.
float RoundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    const Vector2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Measures to the nearest point of the segment from a to b. The two ends must differ, or the
// division is by zero.
float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// The band runs from r - halfThickness to r + halfThickness.
float Ring(Vector2 p, Vector2 c, float r, float halfThickness) { return std::abs(glm::length(p - c) - r) - halfThickness; }

// Signed distance to a simple polygon (negative inside).
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    // Distances stay squared until the return, so one square root is enough. The list must not be
    // empty, and neighbouring points must differ.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge that a horizontal line from p crosses on one side flips the sign, so an odd
        // count means inside. Testing both directions makes the winding order irrelevant.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int points) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and alternates outer and inner points; five points give ten vertices
        // 36 degrees apart.
        const float a = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + r * Vector2(std::cos(a), std::sin(a)));
    }
    return v;
}

// A ramp one pixel wide, centred on the edge: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Layers painted back to front with the "over" operator, straight alpha out.
struct Layer {
    Sdf shape;
    Color color;
};

Color Paint(const std::vector<Layer>& layers, Vector2 p) {
    Color out = Color::clear();
    for (const Layer& l : layers) {
        const float a = Coverage(l.shape(p)) * l.color.a;
        // Skipping empty layers also keeps `na` above zero for the division in `mix`.
        if (a <= 0) continue;
        const float na = a + out.a * (1 - a);
        const auto mix = [&](float src, float dst) { return (src * a + dst * out.a * (1 - a)) / na; };
        // All four values are worked out before `out` is replaced, so each channel blends with the
        // old colour and alpha. Half coverage over an opaque colour gives the average of the two,
        // still opaque.
        out = {mix(l.color.r, out.r), mix(l.color.g, out.g), mix(l.color.b, out.b), na};
    }
    return out;
}

struct Recipe {
    const char* name;
    int width, height;
    // In pixels: left, bottom, right, top. Each border below is wider than its shape's corner
    // radius, so slicing leaves the curves unstretched.
    Vector4 border;
    std::vector<Layer> layers;
};

std::vector<Recipe> Recipes() {
    const Color white = Color::white();
    const Color shade{0.78f, 0.8f, 0.84f, 1.0f};
    // The shapes outlive this function, so they capture their points by value.
    const Vector2 c{64, 64};
    std::vector<Recipe> r;
    r.push_back({InterfaceSprites::PANEL, 96, 96, Vector4(32),
                 {{[](Vector2 p) { return RoundBox(p, {48, 48}, {47, 47}, 24); }, white}}});
    // The shade spans y 1 to 95 and the white face 7 to 95, which leaves a darker lip of six
    // pixels along the bottom.
    r.push_back({InterfaceSprites::BUTTON, 96, 96, Vector4(40),
                 {{[](Vector2 p) { return RoundBox(p, {48, 48}, {47, 47}, 32); }, shade},
                  {[](Vector2 p) { return RoundBox(p, {48, 51}, {47, 44}, 31); }, white}}});
    r.push_back({InterfaceSprites::CIRCLE, 128, 128, Vector4(0), {{[c](Vector2 p) { return Circle(p, c, 62); }, white}}});
    r.push_back({InterfaceSprites::RING, 128, 128, Vector4(0), {{[c](Vector2 p) { return Ring(p, c, 52, 10); }, white}}});
    const auto star = StarPoints(c, 62, 26, 5);
    r.push_back({InterfaceSprites::STAR, 128, 128, Vector4(0), {{[star](Vector2 p) { return Polygon(p, star); }, white}}});
    r.push_back({InterfaceSprites::COIN, 128, 128, Vector4(0),
                 {{[c](Vector2 p) { return Circle(p, c, 60); }, Color(0.86f, 0.58f, 0.1f)},
                  {[c](Vector2 p) { return Circle(p, c, 50); }, Color(1.0f, 0.8f, 0.22f)},
                  {[c](Vector2 p) { return Ring(p, c, 38, 3); }, Color(0.9f, 0.64f, 0.14f)}}});
    const std::vector<Vector2> gem{{64, 122}, {112, 84}, {64, 6}, {16, 84}};
    const std::vector<Vector2> facet{{64, 122}, {112, 84}, {16, 84}};
    // Adding 2 to the distance pulls the facet in by two pixels, so the darker gem shows as a rim
    // around it.
    r.push_back({InterfaceSprites::GEM, 128, 128, Vector4(0),
                 {{[gem](Vector2 p) { return Polygon(p, gem); }, Color(0.2f, 0.72f, 0.95f)},
                  {[facet](Vector2 p) { return Polygon(p, facet) + 2.0f; }, Color(0.62f, 0.93f, 1.0f)}}});
    r.push_back({InterfaceSprites::LOCK, 128, 128, Vector4(0),
                 {{[](Vector2 p) {
                       // Shackle: the upper half of a ring with straight legs into the body.
                       const Vector2 sc{64, 80};
                       // The legs sit at 64 - 28 and 64 + 28 with half width 8, so they continue
                       // the ring's band. They reach down to y 58, well into the body, whose top
                       // is at 78.
                       const float arc = p.y >= sc.y ? Ring(p, sc, 28, 8)
                                                     : std::min(RoundBox(p, {36, 70}, {8, 12}, 0),
                                                                RoundBox(p, {92, 70}, {8, 12}, 0));
                       const float body = RoundBox(p, {64, 42}, {46, 36}, 10);
                       const float hole = std::min(Circle(p, {64, 50}, 9), RoundBox(p, {64, 34}, {4, 12}, 2));
                       return std::max(std::min(arc, body), -hole);
                   },
                   white}}});
    // Both strokes share the point (52, 34), so their round ends form a smooth bend.
    r.push_back({InterfaceSprites::CHECK, 128, 128, Vector4(0),
                 {{[](Vector2 p) { return std::min(Capsule(p, {22, 66}, {52, 34}, 11), Capsule(p, {52, 34}, {106, 98}, 11)); },
                   white}}});
    r.push_back({InterfaceSprites::GEAR, 128, 128, Vector4(0),
                 {{[c](Vector2 p) {
                       float d = Circle(p, c, 44);
                       for (int i = 0; i < 8; ++i) {
                           const float a = Mathf::PI * 2.0f * static_cast<float>(i) / 8.0f;
                           const Vector2 dir{std::cos(a), std::sin(a)};
                           // The tooth in its own frame: x along the spoke.
                           const Vector2 q{glm::dot(p - c, dir), glm::dot(p - c, Vector2(-dir.y, dir.x))};
                           // A tooth runs from 35 to 61 along its spoke. It starts inside the disc
                           // of radius 44, so no gap shows between them.
                           d = std::min(d, RoundBox(q, {48, 0}, {13, 10}, 3));
                       }
                       return std::max(d, -Circle(p, c, 18));
                   },
                   white}}});
    r.push_back({InterfaceSprites::TROPHY, 128, 128, Vector4(0),
                 {{[](Vector2 p) {
                       // The parts overlap on purpose: the stem's top at 56 lies above the cup's
                       // lowest point at 50, and the base's top at 27 above the stem's foot at 24.
                       const float cup = std::min(RoundBox(p, {64, 96}, {34, 20}, 6), Circle(p, {64, 78}, 28));
                       const float handles = std::min(Ring(p, {30, 92}, 14, 5), Ring(p, {98, 92}, 14, 5));
                       const float stem = RoundBox(p, {64, 40}, {7, 16}, 2);
                       const float base = RoundBox(p, {64, 18}, {30, 9}, 3);
                       return std::min(std::min(cup, handles), std::min(stem, base));
                   },
                   white}}});
    const std::vector<Vector2> play{{40, 22}, {40, 106}, {110, 64}};
    r.push_back({InterfaceSprites::PLAY, 128, 128, Vector4(0), {{[play](Vector2 p) { return Polygon(p, play); }, white}}});
    const std::vector<Vector2> head{{72, 104}, {118, 64}, {72, 24}};
    // The shaft ends at x 82 and the head starts at 72, so the two join without a seam.
    r.push_back({InterfaceSprites::ARROW, 128, 128, Vector4(0),
                 {{[head](Vector2 p) { return std::min(RoundBox(p, {46, 64}, {36, 13}, 4), Polygon(p, head)); }, white}}});
    // Seen from above, bow up, as the boat travels up the screen.
    const std::vector<Vector2> hull{{48, 156}, {68, 130}, {80, 100}, {84, 56}, {80, 12}, {16, 12}, {12, 56}, {16, 100}, {28, 130}};
    // Subtracting 1 grows the hull by a pixel and rounds its corners.
    r.push_back({InterfaceSprites::BOAT, 96, 160, Vector4(0),
                 {{[hull](Vector2 p) { return Polygon(p, hull) - 1.0f; }, white},
                  {[](Vector2 p) { return RoundBox(p, {48, 70}, {26, 7}, 3); }, shade}}});
    r.push_back({InterfaceSprites::BAR_SEGMENT, 64, 32, Vector4(12),
                 {{[](Vector2 p) { return RoundBox(p, {32, 16}, {31, 15}, 10); }, white}}});
    // A constant distance deep inside gives every pixel full coverage, right to the border.
    r.push_back({InterfaceSprites::WHITE, 8, 8, Vector4(0), {{[](Vector2) { return -100.0f; }, white}}});
    return r;
}

}  // namespace

std::vector<Sprite> InterfaceSprites::Build(SpriteAtlas& atlas) {
    std::vector<Sprite> out;
    for (const Recipe& recipe : Recipes()) {
        Sprite s;
        const auto pixel = [&recipe](int x, int y) {
            // Samples at the pixel's centre, hence the half.
            return Paint(recipe.layers, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        };
        if (!atlas.Add(recipe.name, recipe.width, recipe.height, pixel, recipe.border, s)) {
            Log::Error(std::string("The interface atlas is full; sprite \"") + recipe.name + "\" is missing");
            // A sprite that doesn't fit is logged and skipped while later ones are still tried, so
            // the result can be shorter than the recipe list; find sprites by name, not by
            // position.
            continue;
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace wl
