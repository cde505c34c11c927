#pragma once
// The game's look in one place: the palette beyond the designer's colours in
// assets/tuning.json, and the builders of every model the scenes and
// templates show (boats, rocks, cliffs, coins, gems, clouds, the sea).
//
// Models come out in the game's frame: the boat's bow and the screen's top
// along +Y, the height out of the water towards the camera along -Z.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace wl {

class SceneObject;
struct SceneryTuning;

struct Palette {
    // Under white labels over the scene (the "+N" of pickups), so they read over white clouds.
    static constexpr Color LABEL_SHADOW{0.04f, 0.12f, 0.25f, 0.85f};
    static constexpr Color DEEP_WATER{0.05f, 0.52f, 0.86f, 1};
    static constexpr Color FOAM{0.93f, 0.98f, 1.0f, 1};
    static constexpr Color DARK_WOOD{0.62f, 0.36f, 0.17f, 1};
    static constexpr Color PLANK{0.95f, 0.74f, 0.45f, 1};
    static constexpr Color HULL_WHITE{0.98f, 0.97f, 0.93f, 1};
    static constexpr Color HULL_RED{0.93f, 0.26f, 0.22f, 1};
    static constexpr Color CORAL{1.0f, 0.45f, 0.35f, 1};
    static constexpr Color SUNNY{1.0f, 0.82f, 0.2f, 1};
    static constexpr Color NAVY{0.16f, 0.22f, 0.42f, 1};
    static constexpr Color TEAL{0.1f, 0.7f, 0.62f, 1};
    static constexpr Color GLASS{0.35f, 0.78f, 0.95f, 1};
    static constexpr Color SOOT{0.18f, 0.16f, 0.17f, 1};
    static constexpr Color SAIL{1.0f, 0.98f, 0.9f, 1};
    // Clouds are a cool white that glows a little, so even their shaded sides
    // stay a light sky blue, never the grey of the rocks.
    static constexpr Color CLOUD{0.94f, 0.97f, 1.0f, 1};
    static constexpr Color CLOUD_GLOW{0.24f, 0.26f, 0.3f, 1};
    // Ambient light: a sky-blue fill so faces turned from the sun stay bright.
    static constexpr Color AMBIENT{0.55f, 0.6f, 0.68f, 1};
    // Share of a surface's colour it shows without any light: keeps the sea and
    // the pickups vivid through the dusk of the day cycle.
    static constexpr float WATER_GLOW = 0.3f;
    static constexpr float PICKUP_GLOW = 0.25f;
};

class Art {
public:
    static constexpr std::array<const char*, 6> BOAT_KEYS{"raft", "canoe", "rowboat", "sailboat", "motorboat", "steamer"};

    // A boat's model in vertex colours, about 1.5 wide and 3.3 long; nullptr
    // for an unknown key. `wood` is the designer's boat colour.
    static std::shared_ptr<Mesh> Boat(std::string_view key, const Color& wood);
    // Hazards: a rock of `seed`'s shape, cut flat at its waterline, about 1
    // across (the template scales it); a cliff is a wider, flat-topped ridge.
    static std::shared_ptr<Mesh> Rock(std::uint32_t seed);
    static std::shared_ptr<Mesh> Cliff(std::uint32_t seed);
    // One shared mesh per hazard template, its shape picked by name and size.
    static std::shared_ptr<Mesh> Hazard(std::string_view name, bool cliff, const Vector3& size);
    // Pickups face the camera, about 1 across.
    static std::shared_ptr<Mesh> Coin();
    static std::shared_ptr<Mesh> Gem();
    // Screen-up is +Y: a flat base at the bottom. About 1 wide.
    static std::shared_ptr<Mesh> Cloud(std::uint32_t seed);
    static constexpr Vector3 CLOUD_SCALE{6.0f, 6.0f, 3.0f};
    // The sea's surface: fine enough cells for the waves to show as facets.
    static std::shared_ptr<Mesh> Sea(float width, float length);
    // More of the same sea beside a `Sea` of `length`, from `innerX` out to
    // about `outerX` (either side), on the same grid and in the same object
    // space: drawn with the sea's own transform, its waves and rows meet the
    // sea's edge exactly.
    static std::shared_ptr<Mesh> SeaSide(float innerX, float outerX, float length);

    // Materials: lit white for vertex-coloured models, a lit colour with a
    // little glow for pickups, the sea's.
    static std::shared_ptr<Material> VertexColoured();
    // Vertex coloured, with the clouds' glow.
    static std::shared_ptr<Material> CloudMaterial();
    static std::shared_ptr<Material> Solid(const Color& color);
    static std::shared_ptr<Material> Glowing(const Color& color);
    static std::shared_ptr<Material> Sea(const Color& color, const char* shader, const char* name);

    // The sea as the scenes lay it under the camera: the portrait field's
    // width of water with more of it either side for a wide window (to about
    // 32:9; the camera's clear colour is the sea's beyond that), drawn with
    // `shader`. The sides are children in the sea's own place, so they share
    // its waves, switch with its quality and are culled away in a portrait view.
    static SceneObject& SeaObject(const char* name, const Color& color, const char* shader);

    // The scene's light and clear colour that go with the palette.
    static void ApplyLighting();
};

}  // namespace wl
