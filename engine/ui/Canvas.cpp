/*
 * Turns each root's tree of rects into a flat item list and works out the overlay scale. Rebuild
 * starts Visit at the root's rect; the walk lays out each active rect, appends its graphic to
 * items_ and hands alpha, ray-cast and clip state down by value, so siblings don't affect each
 * other. UpdateAll and SortedRoots pick the roots out of registry_, which holds the enabled
 * canvases. The list is a snapshot, so later changes to the tree show up only after another
 * Rebuild.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace wl {

void Canvas::ResetStatics() { registry_.Clear(); }

Canvas& Canvas::Create(std::string name, CanvasRenderMode mode) {
    SceneObject& o = SceneObject::Create(std::move(name));
    o.AddComponent<RectTransform>();
    Canvas& c = o.AddComponent<Canvas>();
    c.renderMode = mode;
    return c;
}

void Canvas::OnEnable() { registry_.Add(this, serial_); }
void Canvas::OnDisable() { registry_.Remove(this); }

Vector2 Canvas::screenSize() const {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    const Vector2 screen = screenSize();
    if (screen == scaleInputs_[0] && referenceResolution == scaleInputs_[1] && matchWidthOrHeight == scaleMatch_ &&
        scaleMode == scaleModeSeen_)
        return scale_;
    scaleInputs_[0] = screen;
    scaleInputs_[1] = referenceResolution;
    scaleMatch_ = matchWidthOrHeight;
    scaleModeSeen_ = scaleMode;
    scale_ = 1.0f;
    // Written as !(x > 0) so that a NaN reference also gives 1.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return scale_;
    // Blending logarithms makes a doubled width and a halved height cancel out at match 0.5. For a
    // 1080x2400 screen and a 1080x1920 reference, logW is 0 and logH about 0.32, which gives a
    // scale of about 1.118; Expand takes the smaller and gives 1.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
    const float f = scaleMode == CanvasScaleMode::Expand ? std::exp2(std::min(logW, logH))
                                                         : std::exp2(logW + (logH - logW) * match);
    // A zero-sized screen makes log2 negative infinity and f 0 or NaN; the fallback to 1 keeps
    // canvasSize from dividing by zero.
    scale_ = std::isfinite(f) && f > 0 ? f : 1.0f;
    return scale_;
}

Vector2 Canvas::canvasSize() const { return screenSize() / scaleFactor(); }

RectTransform& Canvas::rectTransform() {
    if (!rect_) rect_ = &RectTransform::Of(sceneObject());
    return *rect_;
}

bool Canvas::isRoot() { return rectTransform().parentRect() == nullptr; }

std::vector<Canvas*> Canvas::SortedRoots() {
    std::vector<Canvas*> out;
    for (Canvas* c : registry_.items())
        if (c->isRoot()) out.push_back(c);
    // Equal orders must keep their registry order, hence the stable sort.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::UpdateAll() {
    // Rebuilding can enable or disable nothing, so the registry is stable here.
    for (Canvas* c : registry_.items())
        if (c->isRoot()) c->Rebuild();
}

void Canvas::Rebuild() {
    RectTransform& root = rectTransform();
    // A nested layout group that changed asks the groups around it to run again;
    // one more pass settles it.
    for (int pass = 0; pass < 3; ++pass) {
        layoutAgain_ = false;
        // Emptied on every pass, so only the last pass's items remain.
        items_.clear();
        RectTransform::BeginPass();
        Visit(root, {1.0f, true, false, {}});
        RectTransform::EndPass();
        if (!layoutAgain_) break;
    }
}

void Canvas::Visit(RectTransform& rt, VisitState state) {
    if (!rt.sceneObject().activeInHierarchy()) return;
    rt.RefreshChildren();
    rt.EnsureRect();
    if (LayoutGroup* lg = rt.layoutGroup(); lg && lg->isActiveAndEnabled())
        if (lg->ArrangeIfNeeded()) layoutAgain_ = true;
    rt.EnsureMatrix();
    if (CanvasGroup* g = rt.canvasGroup(); g && g->isActiveAndEnabled()) {
        if (g->ignoreParentGroups) {
            state.alpha = g->alpha();
            state.blocks = g->blocksRaycasts;
        } else {
            state.alpha *= g->alpha();
            state.blocks = state.blocks && g->blocksRaycasts;
        }
    }
    // Added before the children and before this rect's own mask is applied: children draw over it,
    // and the mask clips only what lies below it in the tree.
    if (Graphic* gr = rt.graphic(); gr && gr->isActiveAndEnabled())
        items_.push_back({gr, &rt, Ref<Graphic>(gr), state.alpha, state.blocks, state.clipped, state.clip, rt.inverse_,
                          rt.inverseValid_, rt.rect_});
    if (RectMask2D* m = rt.rectMask(); m && m->isActiveAndEnabled()) {
        const auto corners = rt.GetCorners();
        Vector2 mn = corners[0], mx = corners[0];
        for (const Vector2& c : corners) {
            mn = glm::min(mn, c);
            mx = glm::max(mx, c);
        }
        // Intersects with the outer clip. If the two don't overlap, say 0..100 and 150..200, the
        // outer max keeps mx at 150, giving width 0 instead of a negative one.
        if (state.clipped) {
            mn = glm::max(mn, state.clip.min());
            mx = glm::max(glm::min(mx, state.clip.max()), mn);
        }
        state.clipped = true;
        state.clip = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    }
    for (RectTransform* child : rt.childRects()) Visit(*child, state);
}

}  // namespace wl
