/*
 * Manages the material a renderer draws with, shared or its own, works out its world bounds, and
 * keeps it registered while enabled.
 */
#include "engine/render/MeshRenderer.h"

#include <utility>

#include "engine/core/Transform.h"

namespace wl {

void MeshRenderer::ResetStatics() { registry_.Clear(); }

MeshRenderer::~MeshRenderer() { registry_.Remove(this); }

void MeshRenderer::OnEnable() { registry_.Add(this, serial_); }
void MeshRenderer::OnDisable() { registry_.Remove(this); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    // The next material() call copies the new material afresh.
    instanced_ = false;
}

Material& MeshRenderer::material() {
    if (!instanced_) {
        // The copy's textures are shared pointers, so both materials still refer to the same
        // texture objects.
        auto copy = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        copy->name += " (Instance)";
        material_ = std::move(copy);
        instanced_ = true;
    }
    return *material_;
}

Bounds MeshRenderer::worldBounds() const {
    const Matrix4 m = transform().localToWorldMatrix();
    if (!mesh || mesh->vertexCount() == 0) return {Vector3(m[3]), Vector3(0.0f)};
    const Bounds& b = mesh->bounds();
    Vector3 lo(0.0f), hi(0.0f);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: i = 5 gives +x, -y, +z. All eight corners are needed,
        // since rotation can make any of them the outermost.
        const Vector3 corner = b.center + b.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const Vector3 p = Vector3(m * Vector4(corner, 1.0f));
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace wl
