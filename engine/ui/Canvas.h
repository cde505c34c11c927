#pragma once
// The root of an interface tree. An overlay canvas covers the screen and is
// scaled from the 1080x1920 portrait reference so that the whole reference
// fits into any window shape (Expand), the canvas growing along the longer
// side: a dialog or panel laid out within the reference is always wholly in
// view, its buttons included. (MatchWidthOrHeight, which blends the width and
// height ratios, is there for a canvas that wants it.) Canvases draw and
// catch touches in sort order. A world-space canvas sits in the scene
// (floating texts above the water) and is drawn by the 3D pass.
//
// Each update lays out the changed rects, runs the layout groups that need it
// and lists the visible graphics in draw order with their group alpha and
// ray-cast flags; the event system and the renderer read that list.
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Rect.h"

namespace wl {

class Graphic;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

// How an overlay canvas scales the reference to the screen. MatchWidthOrHeight
// blends the width and height ratios by `matchWidthOrHeight`; Expand takes the
// smaller ratio, so the whole reference fits on any screen shape and the
// canvas grows along the longer side.
enum class CanvasScaleMode { MatchWidthOrHeight, Expand };

// One visible graphic of a canvas, in draw order.
struct CanvasItem {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Ref<Graphic> alive;
    float alpha = 1.0f;           // product of the group alphas above it
    bool blocksRaycasts = true;   // every group above blocks ray casts
    bool clipped = false;
    Rect clip;                    // drawing-space clip rect of the masks above it
    // As laid out in the pass, so hit tests read data instead of walking the tree.
    glm::mat3 drawingToLocal{1.0f};
    bool invertible = false;
    Rect localRect;
};

class Canvas : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;
    static constexpr float MATCH_WIDTH_OR_HEIGHT = 0.5f;

    Canvas() : serial_(EnabledRegistry<Canvas>::NextSerial()) {}

    // A new root object with a RectTransform and a canvas.
    static Canvas& Create(std::string name, CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay);

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    // Higher orders draw on top and are hit first.
    int sortingOrder = 0;
    Vector2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    float matchWidthOrHeight = MATCH_WIDTH_OR_HEIGHT;
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;

    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const;
    Vector2 screenSize() const;
    // The overlay's size in canvas units.
    Vector2 canvasSize() const;

    RectTransform& rectTransform();
    // Lays out this canvas and rebuilds its item list.
    void Rebuild();
    const std::vector<CanvasItem>& items() const { return items_; }

    // Root canvases, sorted back to front (sort order, then creation).
    static std::vector<Canvas*> SortedRoots();
    // Every root canvas, back to front: what the frame does before hit tests and drawing.
    static void UpdateAll();
    static const std::vector<Canvas*>& all() { return registry_.items(); }
    // Whether this canvas is the root of its tree (a nested one belongs to its parent's tree).
    bool isRoot();

    void OnEnable() override;
    void OnDisable() override;

    WL_STATICS_RESET(Canvas);

private:
    struct VisitState {
        float alpha;
        bool blocks;
        bool clipped;
        Rect clip;
    };
    void Visit(RectTransform& rt, VisitState state);

    // The scale depends on the screen and the reference only; worked out again when they change.
    mutable Vector2 scaleInputs_[2] = {Vector2(-1.0f), Vector2(-1.0f)};
    mutable float scaleMatch_ = -1.0f;
    mutable CanvasScaleMode scaleModeSeen_ = CanvasScaleMode::MatchWidthOrHeight;
    mutable float scale_ = 1.0f;
    std::uint64_t serial_;
    Ref<RectTransform> rect_;
    std::vector<CanvasItem> items_;
    bool layoutAgain_ = false;
    static inline EnabledRegistry<Canvas> registry_;
};

}  // namespace wl
