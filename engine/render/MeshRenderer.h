#pragma once
// Draws a mesh with a material at its object's transform.
//
// Renderers share a material until one calls material(): that makes a copy
// for this renderer alone, which it then draws with (sharedMaterial() returns
// the copy from then on), so tinting one boat leaves the others alone.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace wl {

class MeshRenderer : public Component {
public:
    MeshRenderer() : serial_(EnabledRegistry<MeshRenderer>::NextSerial()) {}
    ~MeshRenderer() override;

    // Enabled renderers on active objects, in creation order.
    static const std::vector<MeshRenderer*>& All() { return registry_.items(); }

    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Replaces the material and forgets any instance.
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material, copied from the shared one on first use
    // (a default material when there is none).
    Material& material();
    bool hasMaterialInstance() const { return instanced_; }

    // The mesh's bounds carried into world space (empty at the position without a mesh).
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

    WL_STATICS_RESET(MeshRenderer);

private:
    static inline EnabledRegistry<MeshRenderer> registry_;
    std::uint64_t serial_;
    std::shared_ptr<Material> material_;
    bool instanced_ = false;
};

}  // namespace wl
