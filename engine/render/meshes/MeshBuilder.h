#pragma once
// Collects welded, coloured triangles from several parts and turns them into
// one flat-shaded mesh, so a model made of many pieces draws as one mesh with
// vertex colours. Parts are closed shells; a quad whose corners repeat an
// index (a pinched end) keeps only its non-degenerate triangle.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

namespace wl {

class MeshBuilder {
public:
    std::uint32_t Vertex(const Vector3& position, const Color& color = Color::white());
    // Counter-clockwise seen from outside, as Mesh expects.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    // Another mesh's triangles carried through `transform`, in one colour
    // (a mirroring transform keeps the faces outward).
    void AddMesh(const Mesh& mesh, const Matrix4& transform, const Color& color);
    // A box of `size` centred on the origin of `transform`.
    void AddBox(const Matrix4& transform, const Vector3& size, const Color& color);
    // A convex outline in the XY plane (counter-clockwise), extruded along Z by
    // `depth` about z = 0: sails, flags, fins.
    void AddPrism(const Matrix4& transform, std::span<const Vector2> outline, float depth, const Color& color);
    // A surface of revolution about Y: `profile` runs (radius, height) from the
    // bottom pole to the top pole (radius 0 at both ends), `segments` around.
    void AddLathe(const Matrix4& transform, std::span<const Vector2> profile, int segments, const Color& color);

    std::vector<Vector3>& positions() { return positions_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(positions_.size()); }

    // Unwelds into flat faces with their normals.
    std::shared_ptr<Mesh> Finish(std::string name) const;

private:
    std::vector<Vector3> positions_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace wl
