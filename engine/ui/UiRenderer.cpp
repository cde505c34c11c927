/*
 * Walks a canvas's items in their stored order and lets each visible graphic add its own quads,
 * after setting that item's transform and clip. Collect reads the layout as it stands, so the
 * canvases must be updated before it.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace wl {

void UiRenderer::Collect(Canvas& canvas, UiDrawList& out) {
    out.Clear();
    out.canvas = &canvas;
    out.sortingOrder = canvas.sortingOrder;
    out.worldSpace = canvas.renderMode == CanvasRenderMode::WorldSpace;
    const Matrix4 world = out.worldSpace ? canvas.transform().localToWorldMatrix() : Matrix4(1.0f);
    for (const CanvasItem& item : canvas.items()) {
        if (!item.alive || !item.graphic->isActiveAndEnabled()) continue;
        const Color color = item.graphic->DrawColor(item.alpha);
        // Written as a negation so that a NaN alpha is skipped as well.
        if (!(color.a > 0)) continue;
        out.SetTransform(item.rect->matrix(), out.worldSpace ? &world : nullptr);
        out.SetClip(item.clipped, item.clip);
        item.graphic->Populate(out, color);
    }
}

void UiRenderer::CollectAll(std::vector<UiDrawList>& out) {
    Canvas::UpdateAll();
    const auto canvases = Canvas::SortedRoots();
    out.resize(canvases.size());
    for (std::size_t i = 0; i < canvases.size(); ++i) Collect(*canvases[i], out[i]);
}

}  // namespace wl
