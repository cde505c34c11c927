/*
 * Turns anchors, pivot, offsets and the scene Transform into a rect and a matrix, on demand.
 * Setters just mark the element dirty; reading a rect or matrix first brings the parent up to date
 * and then compares version counters, so a change travels down when a descendant is read and is
 * not pushed to it. EnsureMatrix builds on EnsureRect, which in turn refreshes the cached parent
 * and sibling components. Between BeginPass and EndPass, epoch stamps let elements that were
 * already checked skip that walk.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace wl {

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Setters reject bad input, but a product of finite values can still overflow, so computed results
// go through here too.
float Sane(float v) { return std::isfinite(v) ? v : 0.0f; }

// Records which sibling refs were filled by the last scan, so a ref that has since gone null can
// be told from a component that was never there.
enum SiblingBit : unsigned { GRAPHIC = 1, GROUP = 2, LAYOUT_GROUP = 4, LAYOUT_ELEMENT = 8, MASK = 16, CANVAS = 32 };
}  // namespace

// The pass epoch is left counting, so stamps from earlier passes cannot match a later one.
void RectTransform::ResetStatics() {
    relayoutCount_ = 0;
    passActive_ = false;
}

RectTransform& RectTransform::Create(std::string name, RectTransform* parent) {
    SceneObject& o = SceneObject::Create(std::move(name), parent ? &parent->transform() : nullptr);
    return o.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Of(SceneObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

// Clearing the parent's snapshot forces a size mismatch in its next RefreshChildren. Without it,
// adding this component to an existing child would go unnoticed, as neither the child list nor the
// active states change.
void RectTransform::OnCreate() {
    // A parent that already cached its children must see this one.
    if (Transform* p = transform().parent())
        if (auto* prt = p->sceneObject().GetComponent<RectTransform>()) prt->childTransformsSeen_.clear();
}

// Writing an equal value leaves the rect clean, so code may set the same anchors each frame
// without causing a recompute. The other setters follow the same pattern.
void RectTransform::SetAnchorMin(Vector2 v) {
    if (!Finite(v) || v == anchorMin_) return;
    anchorMin_ = v;
    dirty_ = true;
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (!Finite(v) || v == anchorMax_) return;
    anchorMax_ = v;
    dirty_ = true;
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void RectTransform::SetPivot(Vector2 v) {
    if (!Finite(v) || v == pivot_) return;
    pivot_ = v;
    dirty_ = true;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (!Finite(v) || v == anchoredPosition_) return;
    anchoredPosition_ = v;
    dirty_ = true;
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (!Finite(v) || v == sizeDelta_) return;
    sizeDelta_ = v;
    dirty_ = true;
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    if (!std::isfinite(size)) return;
    const int a = static_cast<int>(axis);
    RectTransform* p = parentRect();
    const float parentSize = p ? p->rect().size()[a] : 0.0f;
    Vector2 d = sizeDelta_;
    // Solves size = parent size * anchor span + delta for the delta. With a parent of 400, anchors
    // 0 to 0.5 and a wanted size of 150, the delta is 150 - 200 = -50. The result holds for the
    // parent's present size; a stretched rect still grows with its parent later.
    d[a] = size - parentSize * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(d);
}

void RectTransform::StretchToParent() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

RectTransform* RectTransform::parentRect() {
    RefreshParent();
    return parent_.get();
}

void RectTransform::RefreshParent() {
    Transform* pt = transform().parent();
    // The cheap exit needs a live parent ref or no parent transform at all. A parent transform
    // without a RectTransform falls through to the lookup each time, so one added later is found.
    if (parentResolved_ && pt == parentTransformSeen_ && (parent_ || !pt)) return;
    RectTransform* found = pt ? pt->sceneObject().GetComponent<RectTransform>() : nullptr;
    if (parentResolved_ && pt == parentTransformSeen_ && found == parent_.get()) return;
    parentResolved_ = true;
    parentTransformSeen_ = pt;
    parent_ = found;
    // Versions start at 1, so 0 means the new parent has not been seen yet.
    parentRectVersionSeen_ = 0;
    parentMatrixVersionSeen_ = 0;
    dirty_ = true;
    matrixFresh_ = false;
}

// Rescans when the component count differs or a ref held at the last scan has emptied. The count
// seen starts at the largest value, which forces the first scan. Where several components of one
// kind exist, the first in the list is kept.
void RectTransform::RefreshSiblings() {
    const auto& comps = sceneObject().components();
    bool stale = comps.size() != componentCountSeen_;
    if (!stale) {
        // A component freed and another added in the same frame keep the count.
        stale = ((siblingsHeld_ & GRAPHIC) && !graphic_) || ((siblingsHeld_ & GROUP) && !group_) ||
                ((siblingsHeld_ & LAYOUT_GROUP) && !layoutGroup_) ||
                ((siblingsHeld_ & LAYOUT_ELEMENT) && !layoutElement_) || ((siblingsHeld_ & MASK) && !mask_) ||
                ((siblingsHeld_ & CANVAS) && !ownCanvas_);
    }
    if (!stale) return;
    componentCountSeen_ = comps.size();
    graphic_ = nullptr;
    group_ = nullptr;
    layoutGroup_ = nullptr;
    layoutElement_ = nullptr;
    mask_ = nullptr;
    ownCanvas_ = nullptr;
    siblingsHeld_ = 0;
    for (auto& c : comps) {
        Component* comp = c.get();
        if (!graphic_)
            if (auto* g = dynamic_cast<Graphic*>(comp)) graphic_ = g, siblingsHeld_ |= GRAPHIC;
        if (!group_)
            if (auto* g = dynamic_cast<CanvasGroup*>(comp)) group_ = g, siblingsHeld_ |= GROUP;
        if (!layoutGroup_)
            if (auto* g = dynamic_cast<LayoutGroup*>(comp)) layoutGroup_ = g, siblingsHeld_ |= LAYOUT_GROUP;
        if (!layoutElement_)
            if (auto* e = dynamic_cast<LayoutElement*>(comp)) layoutElement_ = e, siblingsHeld_ |= LAYOUT_ELEMENT;
        if (!mask_)
            if (auto* m = dynamic_cast<RectMask2D*>(comp)) mask_ = m, siblingsHeld_ |= MASK;
        if (!ownCanvas_)
            if (auto* cv = dynamic_cast<Canvas*>(comp)) ownCanvas_ = cv, siblingsHeld_ |= CANVAS;
    }
    // A new canvas or a layout change may move the rect.
    dirty_ = true;
    // EnsureMatrix treats a root with a canvas differently from one without, so the matrix has to
    // be rebuilt as well.
    matrixFresh_ = false;
}

Graphic* RectTransform::graphic() {
    RefreshSiblings();
    return graphic_.get();
}
CanvasGroup* RectTransform::canvasGroup() {
    RefreshSiblings();
    return group_.get();
}
LayoutGroup* RectTransform::layoutGroup() {
    RefreshSiblings();
    return layoutGroup_.get();
}
LayoutElement* RectTransform::layoutElement() {
    RefreshSiblings();
    return layoutElement_.get();
}
RectMask2D* RectTransform::rectMask() {
    RefreshSiblings();
    return mask_.get();
}

// Climbs until a parent has no RectTransform and looks for a canvas on that topmost rect alone; a
// canvas further down the tree is not considered. The result may be null.
Canvas* RectTransform::canvas() {
    RectTransform* rt = this;
    while (RectTransform* p = rt->parentRect()) rt = p;
    rt->RefreshSiblings();
    return rt->ownCanvas_.get();
}

bool RectTransform::RefreshChildren() {
    const auto& kids = transform().children();
    bool changed = kids.size() != childTransformsSeen_.size();
    for (std::size_t i = 0; !changed && i < kids.size(); ++i)
        changed = kids[i] != childTransformsSeen_[i] ||
                  static_cast<char>(kids[i]->sceneObject().activeSelf()) != childActiveSeen_[i];
    // childRefs_ matches childRects_ index for index. A raw pointer cannot show that its component
    // is gone, whereas an emptied ref can.
    if (!changed)
        for (std::size_t i = 0; i < childRects_.size(); ++i)
            if (!childRefs_[i]) {
                changed = true;
                break;
            }
    if (!changed) return false;
    ++childrenVersion_;
    childTransformsSeen_.assign(kids.begin(), kids.end());
    childActiveSeen_.resize(kids.size());
    childRects_.clear();
    childRefs_.clear();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        SceneObject& o = kids[i]->sceneObject();
        childActiveSeen_[i] = static_cast<char>(o.activeSelf());
        // Skipped children stay in the snapshot above, so switching one back on is noticed as a
        // change.
        if (!o.activeSelf() || o.destroying()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) {
            childRects_.push_back(rt);
            childRefs_.emplace_back(rt);
        }
    }
    return true;
}

void RectTransform::EnsureRect() {
    // Within a pass, one earlier check is enough as long as this rect and its parent are clean and
    // the parent's version is the one last used.
    if (passActive_ && rectStamp_ == passEpoch_ && !dirty_) {
        RectTransform* p = parent_.get();
        if (!p || (!p->dirty_ && p->rectVersion_ == parentRectVersionSeen_)) return;
    }
    rectStamp_ = passEpoch_;
    RefreshParent();
    RefreshSiblings();
    RectTransform* p = parent_.get();
    if (p) {
        // The parent goes first because this call may bump its version, which the next line
        // compares.
        p->EnsureRect();
        if (p->rectVersion_ != parentRectVersionSeen_) dirty_ = true;
    } else if (Canvas* c = ownCanvas_.get(); c && c->renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        // An overlay canvas covers the screen, in reference units.
        const Vector2 size = c->canvasSize();
        // The canvas owns the root's rect, so values set on it by other code are overwritten at
        // the next read. Comparing first keeps an unchanged screen from dirtying the whole tree.
        if (size != sizeDelta_ || anchorMin_ != Vector2(0.0f) || anchorMax_ != Vector2(0.0f) ||
            anchoredPosition_ != Vector2(0.0f)) {
            sizeDelta_ = size;
            anchorMin_ = anchorMax_ = anchoredPosition_ = Vector2(0.0f);
            dirty_ = true;
        }
    }
    if (!dirty_) return;
    dirty_ = false;
    ++relayoutCount_;
    Rect parentRect{};
    if (p) {
        parentRect = p->rect_;
        parentRectVersionSeen_ = p->rectVersion_;
    }
    const Vector2 pMin = parentRect.min();
    const Vector2 pSize = parentRect.size();
    // Example on one axis: the parent spans -200 to 200, anchors are 0.25 and 0.75, size delta
    // -20, pivot 0.5 and anchored position 10. The anchors mark -100 to 100, the size is 200 - 20
    // = 180, the pivot lands at 10 and the local rect runs from -90 to 90.
    const Vector2 refMin = pMin + anchorMin_ * pSize;
    const Vector2 refMax = pMin + anchorMax_ * pSize;
    Vector2 size = refMax - refMin + sizeDelta_;
    size = {std::max(Sane(size.x), 0.0f), std::max(Sane(size.y), 0.0f)};
    const Vector2 pivotPos = refMin + (refMax - refMin) * pivot_ + anchoredPosition_;
    positionInParent_ = {Sane(pivotPos.x), Sane(pivotPos.y)};
    const Rect r{Sane(-pivot_.x * size.x), Sane(-pivot_.y * size.y), size.x, size.y};
    // A plain move changes positionInParent_ but not the rect, so the version stays and the
    // children keep their rects. EnsureMatrix picks up the move by comparing positions.
    if (!(r == rect_)) {
        rect_ = r;
        ++rectVersion_;
    }
}

const Rect& RectTransform::rect() {
    EnsureRect();
    return rect_;
}

Vector2 RectTransform::localPositionInParent() {
    EnsureRect();
    return positionInParent_;
}

void RectTransform::EnsureMatrix() {
    if (passActive_ && matrixStamp_ == passEpoch_ && !dirty_) {
        RectTransform* p = parent_.get();
        if (!p || (!p->dirty_ && p->matrixStamp_ == passEpoch_ && p->matrixVersion_ == parentMatrixVersionSeen_)) return;
    }
    matrixStamp_ = passEpoch_;
    // Must run before the inputs are read: it refreshes the parent, the canvas ref and the
    // position used below.
    EnsureRect();
    RectTransform* p = parent_.get();
    bool changed = !matrixFresh_;
    Vector2 rootOffset{0.0f};
    float rootScale = 1.0f;
    if (p) {
        p->EnsureMatrix();
        if (p->matrixVersion_ != parentMatrixVersionSeen_) changed = true;
    } else if (Canvas* c = ownCanvas_.get(); c && c->renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
        rootOffset = c->screenSize() * 0.5f;
        rootScale = c->scaleFactor();
    }
    const Transform& t = transform();
    const Vector3& scale = t.localScale();
    const glm::quat rotation = t.localRotation();
    // Changes to the Transform's scale and rotation do not set dirty_, so they are found by
    // comparing with the values last used.
    if (!changed && scale == scaleSeen_ && rotation == rotationSeen_ && positionInParent_ == positionSeen_ &&
        rootOffset == rootSeen_ && rootScale == rootScaleSeen_)
        return;
    matrixFresh_ = true;
    scaleSeen_ = scale;
    rotationSeen_ = rotation;
    positionSeen_ = positionInParent_;
    rootSeen_ = rootOffset;
    rootScaleSeen_ = rootScale;

    glm::mat3 local(1.0f);
    // A root that carries a canvas leaves out its own scale and rotation. An overlay takes its
    // scale from the canvas instead, and GetWorldCorners applies a world canvas's transform
    // separately.
    if (p || !ownCanvas_) {
        // The scene rotation seen face-on: the x and y axes projected onto the canvas plane.
        const Vector3 ax = rotation * Vector3(Sane(scale.x), 0, 0);
        const Vector3 ay = rotation * Vector3(0, Sane(scale.y), 0);
        // Dropping z foreshortens the element: a turn of 60 degrees about y halves its drawn
        // width.
        local[0] = {ax.x, ax.y, 0};
        local[1] = {ay.x, ay.y, 0};
    }
    local[2] = {positionInParent_.x, positionInParent_.y, 1};
    if (p) {
        matrix_ = p->matrix_ * local;
        parentMatrixVersionSeen_ = p->matrixVersion_;
    } else {
        glm::mat3 root(1.0f);
        root[0][0] = rootScale;
        root[1][1] = rootScale;
        root[2] = {rootOffset.x, rootOffset.y, 1};
        // The root scales first and then shifts, so the offset stays in screen pixels. On a 1920
        // by 1080 screen at scale 2, the point (10, 0) is drawn at (980, 540).
        matrix_ = root * local;
    }
    const float det = glm::determinant(matrix_);
    // A scale of 0 on either axis flattens the element and leaves nothing to invert. The inverse
    // is then all zeros, so callers of inverseMatrix get no usable mapping, and DrawingToLocal
    // reports false.
    inverseValid_ = std::isfinite(det) && std::abs(det) > 1e-12f;
    inverse_ = inverseValid_ ? glm::inverse(matrix_) : glm::mat3(0.0f);
    ++matrixVersion_;
}

const glm::mat3& RectTransform::matrix() {
    EnsureMatrix();
    return matrix_;
}

const glm::mat3& RectTransform::inverseMatrix() {
    EnsureMatrix();
    return inverse_;
}

std::array<Vector2, 4> RectTransform::GetCorners() {
    EnsureMatrix();
    // rect_ can be read directly because EnsureMatrix has just brought it up to date.
    const Vector2 mn = rect_.min(), mx = rect_.max();
    const Vector2 local[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
    std::array<Vector2, 4> out{};
    for (int i = 0; i < 4; ++i) out[i] = Vector2(matrix_ * Vector3(local[i], 1.0f));
    return out;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    const auto corners = GetCorners();
    std::array<Vector3, 4> out{};
    Canvas* c = canvas();
    const bool world = c && c->renderMode == CanvasRenderMode::WorldSpace;
    const Matrix4 m = world ? c->transform().localToWorldMatrix() : Matrix4(1.0f);
    for (int i = 0; i < 4; ++i) out[i] = world ? Vector3(m * Vector4(corners[i], 0, 1)) : Vector3(corners[i], 0);
    return out;
}

Vector2 RectTransform::position() {
    EnsureMatrix();
    // The pivot is the local origin, so its image is the matrix's translation column.
    return Vector2(matrix_[2]);
}

// On failure the output is left untouched.
bool RectTransform::DrawingToLocal(Vector2 point, Vector2& local) {
    EnsureMatrix();
    if (!inverseValid_ || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    local = Vector2(inverse_ * Vector3(point, 1.0f));
    return true;
}

bool RectTransform::ContainsDrawingPoint(Vector2 point) {
    Vector2 local;
    if (!DrawingToLocal(point, local)) return false;
    const Rect& r = rect_;
    // Testing in local space makes this work for rotated and scaled elements. All four edges count
    // as inside, so a point on the shared edge of two neighbours hits both.
    return local.x >= r.x && local.y >= r.y && local.x <= r.x + r.width && local.y <= r.y + r.height;
}

}  // namespace wl
