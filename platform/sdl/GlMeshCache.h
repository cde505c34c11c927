#pragma once
// GPU copies of the engine's meshes: uploaded on first draw, again when the
// mesh's version moves, and freed once the mesh itself is gone.
#include "platform/sdl/GlApi.h"

#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace wl {

struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint cornerBuffer = 0;  // facet copies only
    GLsizei indexCount = 0;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Null for a mesh without triangles, or one whose arrays disagree (logged once per version).
    // With `facets`, a copy of its own where every triangle has three vertices
    // of its own, each carrying the triangle's other two corners, so a shader
    // can light the whole facet once per vertex.
    const GlMesh* Get(const std::shared_ptr<Mesh>& mesh, bool facets = false);
    // Frees the copies of meshes nobody holds any more.
    void Sweep();
    std::size_t size() const { return entries_.size() + facetEntries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        int version = -1;
        bool valid = false;
        GlMesh gl;
    };
    static bool Upload(const Mesh& mesh, GlMesh& gl, bool facets);
    static void Free(GlMesh& gl);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::unordered_map<const Mesh*, Entry> facetEntries_;
};

}  // namespace wl
