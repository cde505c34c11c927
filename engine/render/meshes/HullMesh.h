#pragma once
// A boat's hull as one closed shell: cross-sections from the stern to a
// pointed bow, round or flat in the bilge, with a flat deck on top. Y is up,
// the bow points along +Z, the deck is at y = 0 and the keel below it.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/render/meshes/MeshBuilder.h"

namespace wl {

struct HullShape {
    float length = 2.0f;
    float beam = 1.0f;          // widest point, at the middle
    float depth = 0.4f;         // deck to keel
    float sternWidth = 0.7f;    // transom width as a fraction of the beam; 0 points the stern too
    float bowFullness = 1.0f;   // above 1 keeps the width further forward (blunter bow)
    float flatness = 0.5f;      // 0 a V-shaped bilge, 1 a flat bottom
    int sections = 8;           // along the length (at least 2)
    int sides = 3;              // points down each side (at least 1)
};

class HullMesh {
public:
    static std::shared_ptr<Mesh> Build(const HullShape& shape);
    // `hull` colours the sides and bottom, `deck` the top.
    static void Add(MeshBuilder& builder, const HullShape& shape, const Matrix4& transform, const Color& hull,
                    const Color& deck);
};

}  // namespace wl
