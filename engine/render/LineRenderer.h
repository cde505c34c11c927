#pragma once
// A ribbon through a list of points (the wake trail, aim guides). Width and
// colour vary along the line by a 0..1 parameter from the first point to the last.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Material.h"

namespace wl {

enum class LineTextureMode {
    Stretch,  // the texture spans the whole line once
    Tile,     // the texture repeats every world unit along the line
};

class LineRenderer : public Component {
public:
    LineRenderer() : serial_(EnabledRegistry<LineRenderer>::NextSerial()) {}
    ~LineRenderer() override;

    // Enabled lines on active objects, in creation order.
    static const std::vector<LineRenderer*>& All() { return registry_.items(); }

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // Ignores an index out of range.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> points);
    const std::vector<Vector3>& positions() const { return positions_; }
    // Point `index` in world space, whichever space the points are kept in.
    Vector3 GetWorldPosition(int index) const;

    // Without curve keys the width goes linearly from startWidth to endWidth;
    // with keys it is widthCurve(t) * widthMultiplier.
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    AnimationCurve widthCurve;
    float widthMultiplier = 1.0f;
    float WidthAt(float t) const;

    Gradient colorGradient;
    Color ColorAt(float t) const { return colorGradient.Evaluate(t); }

    std::shared_ptr<Material> material;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    bool useWorldSpace = true;
    bool loop = false;

    void OnEnable() override;
    void OnDisable() override;

    WL_STATICS_RESET(LineRenderer);

private:
    static inline EnabledRegistry<LineRenderer> registry_;
    std::uint64_t serial_;
    std::vector<Vector3> positions_;
};

}  // namespace wl
