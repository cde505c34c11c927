#pragma once
// Low-poly building blocks for boats, buoys and the sea until the art pass:
// unit-sized, centred on the origin, flat-shaded (each face has its own
// vertices and normal), with uvs, outward-facing triangles.
#include <memory>

#include "engine/render/Mesh.h"

namespace wl {

class ProceduralMeshes {
public:
    // 1 x 1 in the XY plane, facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<Mesh> Quad();
    // 1 x 1 x 1.
    static std::shared_ptr<Mesh> Cube();
    // Diameter 1; `rings` bands from pole to pole (at least 2), `segments`
    // around (at least 3).
    static std::shared_ptr<Mesh> Sphere(int rings = 6, int segments = 8);
    // Diameter 1, height 1, along Y, capped; `segments` around (at least 3).
    static std::shared_ptr<Mesh> Cylinder(int segments = 10);
    // sizeX by sizeY in the XZ plane (sizeY along Z), facing +Y, split into
    // cellsX by cellsY quads (at least one each).
    static std::shared_ptr<Mesh> Plane(float sizeX = 10.0f, float sizeY = 10.0f, int cellsX = 10, int cellsY = 10);
};

}  // namespace wl
