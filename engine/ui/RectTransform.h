#pragma once
// The rectangle of an interface element inside its parent's rectangle:
// anchors, pivot, anchored position and size delta. Local scale and rotation
// are the scene object's Transform; the position comes from the anchors.
//
// Rects are recomputed lazily: a rect is only recomputed when its own values,
// its parent's rect or its parent changed, so a frame with one moved widget
// re-lays out one rect. Matrices (to the canvas's drawing space: screen
// pixels for overlay canvases) are recomposed only when an input changed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/render/Rect.h"

namespace wl {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class LayoutElement;
class RectMask2D;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
public:
    // A new scene object with a RectTransform, under `parent` if given.
    static RectTransform& Create(std::string name, RectTransform* parent = nullptr);
    // The object's RectTransform, added if it has none.
    static RectTransform& Of(SceneObject& object);

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    // Non-finite values (a tween gone wrong) are ignored: the rect keeps its last good value.
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition_.y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition_.x, y}); }
    void SetSizeDelta(Vector2 v);
    // Sets the rect's size along one axis and keeps the anchors where they are.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Stretches to fill the parent (anchors 0..1, no size delta, centred).
    void StretchToParent();

    // The rect in local space, relative to the pivot (never NaN, never negative).
    const Rect& rect();
    Vector2 size() { return rect().size(); }
    // The pivot's position in the parent's local space.
    Vector2 localPositionInParent();

    // Local to the canvas's drawing space (screen pixels for overlay canvases).
    const glm::mat3& matrix();
    const glm::mat3& inverseMatrix();
    // Corners bottom-left, top-left, top-right, bottom-right in drawing space.
    std::array<Vector2, 4> GetCorners();
    // World corners: drawing space for overlays, the scene's space for world canvases.
    std::array<Vector3, 4> GetWorldCorners();
    // The pivot in drawing space.
    Vector2 position();
    // A screen (or drawing-space) point in this rect's local space; false when degenerate.
    bool DrawingToLocal(Vector2 point, Vector2& local);
    bool ContainsDrawingPoint(Vector2 point);

    RectTransform* parentRect();
    // The canvas at the root of this element's tree, if any.
    Canvas* canvas();

    // Sibling components the layout pass visits; refreshed when the component list changes.
    Graphic* graphic();
    CanvasGroup* canvasGroup();
    LayoutGroup* layoutGroup();
    LayoutElement* layoutElement();
    RectMask2D* rectMask();

    // Child rects, in sibling order; refreshed when the child list changed.
    // Returns true when the children (or their active states) changed since the last call.
    bool RefreshChildren();
    const std::vector<RectTransform*>& childRects() const { return childRects_; }
    // Bumped whenever RefreshChildren found a change.
    std::uint32_t childrenVersion() const { return childrenVersion_; }

    // Bumped whenever the rect's size or placement inside its own space changes.
    std::uint32_t rectVersion() const { return rectVersion_; }
    std::uint32_t matrixVersion() const { return matrixVersion_; }

    // Rects recomputed since the count was last reset (the benchmark's and tests' view
    // of "only changed rects are laid out").
    static long relayoutCount() { return relayoutCount_; }
    static void ResetRelayoutCount() { relayoutCount_ = 0; }

    WL_STATICS_RESET(RectTransform);

    // While a canvas pass runs, a rect checked once in the pass is not checked again
    // (transforms don't change under it), so each element costs one visit.
    static void BeginPass() {
        passActive_ = true;
        ++passEpoch_;
    }
    static void EndPass() { passActive_ = false; }

private:
    friend class Canvas;
    void OnCreate() override;
    void MarkDirty() { dirty_ = true; }
    void RefreshParent();
    void RefreshSiblings();
    void EnsureRect();
    void EnsureMatrix();

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 anchoredPosition_{0.0f};
    Vector2 sizeDelta_{100.0f};

    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    Vector2 positionInParent_{0.0f};
    bool dirty_ = true;
    std::uint32_t rectVersion_ = 1;
    std::uint32_t parentRectVersionSeen_ = 0;

    glm::mat3 matrix_{1.0f};
    glm::mat3 inverse_{1.0f};
    bool inverseValid_ = true;
    std::uint32_t matrixVersion_ = 1;
    std::uint32_t parentMatrixVersionSeen_ = 0;
    bool matrixFresh_ = false;
    Vector2 positionSeen_{0.0f};
    Vector3 scaleSeen_{1.0f};
    glm::quat rotationSeen_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector2 rootSeen_{0.0f};
    float rootScaleSeen_ = 1.0f;

    Transform* parentTransformSeen_ = nullptr;
    bool parentResolved_ = false;
    Ref<RectTransform> parent_;

    std::size_t componentCountSeen_ = static_cast<std::size_t>(-1);
    unsigned siblingsHeld_ = 0;  // which of the refs below were set at the last scan
    Ref<Graphic> graphic_;
    Ref<CanvasGroup> group_;
    Ref<LayoutGroup> layoutGroup_;
    Ref<LayoutElement> layoutElement_;
    Ref<RectMask2D> mask_;
    Ref<Canvas> ownCanvas_;

    std::vector<Transform*> childTransformsSeen_;
    std::vector<char> childActiveSeen_;
    std::vector<RectTransform*> childRects_;
    std::vector<Ref<RectTransform>> childRefs_;
    std::uint32_t childrenVersion_ = 0;

    std::uint64_t rectStamp_ = 0;
    std::uint64_t matrixStamp_ = 0;

    static inline long relayoutCount_ = 0;
    static inline bool passActive_ = false;
    static inline std::uint64_t passEpoch_ = 0;
};

}  // namespace wl
