/*
 * Turns engine meshes into vertex arrays and buffers on the GPU and keeps them for later draws.
 * Get looks a mesh up by address, checks through a weak pointer that the entry still belongs to
 * that mesh, and calls Upload when the version has moved. Plain and facet copies live in separate
 * maps, so one mesh can have both. Sweep and the destructor release the GL objects through Free,
 * which needs the GL context current, as Upload does.
 */
#include "platform/sdl/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "platform/sdl/GlVertexLayout.h"

namespace wl {

namespace {
// Clamping comes first so the rounded result fits a byte: 0.5 gives 127.5 and becomes 128, while
// 1.7 becomes 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : entries_) Free(entry.gl);
    for (auto& [mesh, entry] : facetEntries_) Free(entry.gl);
}

// The returned pointer refers into the map and survives later insertions, but not a Sweep or a
// replacement that erases the entry.
const GlMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh, bool facets) {
    if (!mesh || mesh->triangleCount() == 0) return nullptr;
    auto& entries = facets ? facetEntries_ : entries_;
    auto it = entries.find(mesh.get());
    // A new mesh may sit where a freed one was: the weak owner tells them apart.
    if (it != entries.end() && it->second.owner.lock() != mesh) {
        Free(it->second.gl);
        entries.erase(it);
        it = entries.end();
    }
    // A fresh entry starts at version -1, so the comparison below normally sends it straight to
    // Upload.
    if (it == entries.end()) it = entries.emplace(mesh.get(), Entry{mesh, -1, false, {}}).first;
    Entry& e = it->second;
    if (e.version != mesh->version()) {
        // The version is recorded before the upload is tried, so a rejected mesh is neither
        // checked nor logged again until its version changes.
        e.version = mesh->version();
        e.valid = Upload(*mesh, e.gl, facets);
        if (!e.valid) Log::Error("renderer: mesh '" + mesh->name + "' has arrays of different lengths or bad indices; not drawn");
    }
    return e.valid ? &e.gl : nullptr;
}

// The checks run before GL is touched: on false, gl keeps its earlier buffers and Get withholds
// them through the valid flag.
bool GlMeshCache::Upload(const Mesh& mesh, GlMesh& gl, bool facets) {
    const std::size_t n = mesh.vertices().size();
    const auto& meshIndices = mesh.triangles();
    const bool hasColors = mesh.colors().size() == n;
    const bool hasUv = mesh.uv().size() == n;
    if ((!hasColors && !mesh.colors().empty()) || (!hasUv && !mesh.uv().empty())) return false;
    if (std::any_of(meshIndices.begin(), meshIndices.end(), [n](std::uint32_t i) { return i >= n; })) return false;

    const auto vertex = [&](std::size_t i) {
        GlVertex v;
        v.position = mesh.vertices()[i];
        const Color c = hasColors ? mesh.colors()[i] : Color::white();
        v.color[0] = ToByte(c.r);
        v.color[1] = ToByte(c.g);
        v.color[2] = ToByte(c.b);
        v.color[3] = ToByte(c.a);
        v.uv = hasUv ? mesh.uv()[i] : Vector2(0.0f);
        return v;
    };
    std::vector<GlVertex> vertices;
    std::vector<GlCorners> corners;
    std::vector<std::uint32_t> facetIndices;
    if (facets) {
        // Each corner names the next two in the triangle's own order, so all
        // three work out the same face.
        vertices.reserve(meshIndices.size());
        corners.reserve(meshIndices.size());
        facetIndices.reserve(meshIndices.size());
        // Leftover indices that do not make a full triangle are dropped: seven indices give two
        // triangles.
        for (std::size_t t = 0; t + 2 < meshIndices.size(); t += 3)
            for (std::size_t k = 0; k < 3; ++k) {
                facetIndices.push_back(static_cast<std::uint32_t>(vertices.size()));
                vertices.push_back(vertex(meshIndices[t + k]));
                // For a triangle a, b, c the corners carry (b, c), (c, a) and (a, b).
                corners.push_back({mesh.vertices()[meshIndices[t + (k + 1) % 3]],
                                   mesh.vertices()[meshIndices[t + (k + 2) % 3]]});
            }
    } else {
        vertices.reserve(n);
        for (std::size_t i = 0; i < n; ++i) vertices.push_back(vertex(i));
    }
    const auto& indices = facets ? facetIndices : meshIndices;
    // The GL names are made once and reused, so a new version only replaces the buffers' contents.
    if (!gl.vao) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vertexBuffer);
        glGenBuffers(1, &gl.indexBuffer);
        if (facets) glGenBuffers(1, &gl.cornerBuffer);
    }
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    GlVertexLayout::DescribeVertices(hasColors);
    if (facets) {
        glBindBuffer(GL_ARRAY_BUFFER, gl.cornerBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(GlCorners)), corners.data(),
                     GL_STATIC_DRAW);
        GlVertexLayout::DescribeCorners();
    }
    // The vertex array remembers this index buffer binding, so it must be bound before the buffer
    // and unbound after it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gl.indexCount = static_cast<GLsizei>(indices.size());
    return true;
}

// Zeroing the struct makes a second call harmless, and an entry that never uploaded has no vertex
// array to free.
void GlMeshCache::Free(GlMesh& gl) {
    if (!gl.vao) return;
    glDeleteVertexArrays(1, &gl.vao);
    glDeleteBuffers(1, &gl.vertexBuffer);
    glDeleteBuffers(1, &gl.indexBuffer);
    if (gl.cornerBuffer) glDeleteBuffers(1, &gl.cornerBuffer);
    gl = {};
}

void GlMeshCache::Sweep() {
    for (auto* entries : {&entries_, &facetEntries_})
        for (auto it = entries->begin(); it != entries->end();) {
            if (it->second.owner.expired()) {
                Free(it->second.gl);
                it = entries->erase(it);
            } else {
                ++it;
            }
        }
}

}  // namespace wl
