/*
 * Turns quads given in a graphic's own space into vertices in drawing or world space, and groups
 * them into batches. The setters only change pending state, which AddQuad reads, so the transform,
 * clip and material must be set before the quads they apply to. A setter call with no quad after
 * it leaves no batch behind.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace wl {

// A dilation of 0.2 with a weight of 0.1 gives 0.35; a sum of 1 gives 0, which is raised to 0.1.
float UiBatch::SdfEdge() const {
    // The glyph quads end where the distance field reaches 0; an edge at or
    // near 0 would fill them whole, so growth stops a little inside them.
    return std::clamp(0.5f - 0.5f * (faceDilation + weight), MIN_SDF_EDGE, 1.0f);
}

void UiDrawList::Clear() {
    quads.clear();
    batches.clear();
    current_ = {};
    matrix_ = glm::mat3(1.0f);
    hasWorld_ = false;
}

void UiDrawList::SetTransform(const glm::mat3& localToDrawing, const glm::mat4* drawingToWorld) {
    matrix_ = localToDrawing;
    hasWorld_ = drawingToWorld != nullptr;
    if (drawingToWorld) world_ = *drawingToWorld;
}

void UiDrawList::SetClip(bool clipped, const Rect& clip) {
    current_.clipped = clipped;
    // Unclipped state holds a default rect, so an unused clip can't split batches in AddQuad's
    // comparison.
    current_.clip = clipped ? clip : Rect{};
}

void UiDrawList::SetMaterial(const Texture* texture, UiMaterial material, float faceDilation, float weight) {
    current_.texture = texture;
    current_.material = material;
    current_.faceDilation = faceDilation;
    current_.weight = weight;
}

void UiDrawList::AddQuad(const std::array<Vector2, 4>& local, const std::array<Vector2, 4>& uv, const Color& color) {
    UiQuad q;
    for (int i = 0; i < 4; ++i) {
        const Vector3 d = matrix_ * Vector3(local[i], 1.0f);
        q.v[i].position = hasWorld_ ? Vector3(world_ * Vector4(d.x, d.y, 0.0f, 1.0f)) : Vector3(d.x, d.y, 0.0f);
        q.v[i].uv = uv[i];
        q.v[i].color = color;
    }
    // The index check keeps each batch one unbroken run of quads.
    const bool same = !batches.empty() && [&] {
        const UiBatch& b = batches.back();
        return b.texture == current_.texture && b.material == current_.material &&
               b.faceDilation == current_.faceDilation && b.weight == current_.weight &&
               b.clipped == current_.clipped && b.clip == current_.clip &&
               b.firstQuad + b.quadCount == quads.size();
    }();
    if (same) {
        ++batches.back().quadCount;
    } else {
        UiBatch b = current_;
        b.firstQuad = quads.size();
        b.quadCount = 1;
        batches.push_back(b);
    }
    quads.push_back(q);
}

}  // namespace wl
