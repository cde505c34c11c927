#pragma once
// What one canvas draws this frame, ready for a backend: quads in draw order,
// grouped into batches that share a texture, a material and a clip rect.
// Overlay positions are screen pixels (origin bottom-left); world-space
// canvases give scene coordinates. Quads have no guaranteed winding, so draw
// them without face culling.
#include <array>
#include <cstddef>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Rect.h"

namespace wl {

class Canvas;
class Texture;

enum class UiMaterial {
    Sprite,     // straight-alpha RGBA sprite, tinted by the vertex colour
    SdfText,    // signed-distance glyphs: alpha 0.5 is the outline; dilation and weight move the edge
    BasicText,  // the same glyph atlas with a fixed edge
};

struct UiVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};
    Color color;
};

// Corners bottom-left, top-left, top-right, bottom-right: triangles 0-1-2 and 2-3-0.
struct UiQuad {
    std::array<UiVertex, 4> v;
};

struct UiBatch {
    const Texture* texture = nullptr;
    UiMaterial material = UiMaterial::Sprite;
    float faceDilation = 0.0f;
    float weight = 0.0f;
    bool clipped = false;
    Rect clip;  // drawing space (screen pixels for overlays)
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;

    // The SDF value at which a glyph's edge sits: 0.5 is the true outline,
    // dilation (and weight) of 1 grows it by the full distance range (short of
    // the glyph quad's border, MIN_SDF_EDGE), -1 thins it away.
    static constexpr float MIN_SDF_EDGE = 0.1f;
    float SdfEdge() const;
};

class UiDrawList {
public:
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
    bool worldSpace = false;
    std::vector<UiQuad> quads;
    std::vector<UiBatch> batches;

    void Clear();

    // Used while collecting: where the next quads go and what they look like.
    void SetTransform(const glm::mat3& localToDrawing, const glm::mat4* drawingToWorld);
    void SetClip(bool clipped, const Rect& clip);
    void SetMaterial(const Texture* texture, UiMaterial material, float faceDilation = 0, float weight = 0);
    // `local` in the graphic's rect space, corners in UiQuad order.
    void AddQuad(const std::array<Vector2, 4>& local, const std::array<Vector2, 4>& uv, const Color& color);

private:
    glm::mat3 matrix_{1.0f};
    glm::mat4 world_{1.0f};
    bool hasWorld_ = false;
    UiBatch current_;
};

}  // namespace wl
