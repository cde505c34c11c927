/*
 * Lays four bars round the control that FocusNavigator reports as focused, and switches the
 * navigator off while a run is played with no popup over it. Build makes the canvas, frame and
 * bars, and OnLateUpdate then moves, shows or hides the frame. The component sits on the canvas
 * object rather than on the frame, so hiding the frame does not stop the updates that bring it
 * back.
 */
#include "game/ui/FocusFrame.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/run/GameManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UiBuild.h"

namespace wl {

namespace {

const Color FRAME{1.0f, 0.78f, 0.05f, 1.0f};

void Bar(RectTransform& frame, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size) {
    Image& bar = ui::Picture(name, frame, {0, 0}, size, nullptr, FRAME);
    // The bars must not catch presses meant for what lies beneath them.
    bar.raycastTarget = false;
    RectTransform& rt = bar.rectTransform();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta(size);
}

}  // namespace

FocusFrame& FocusFrame::Build() {
    Canvas& canvas = Canvas::Create("Focus Canvas");
    canvas.sortingOrder = CANVAS_ORDER;
    RectTransform& frame = ui::Rect("Focus Frame", canvas.rectTransform());
    frame.SetAnchors({0, 0}, {0, 0});
    frame.SetPivot({0, 0});
    constexpr float s = STROKE;
    // The pivots put the bars outside the frame's edges. Top and bottom are 2 * 16 longer than the
    // frame, so a frame 300 wide gets bars of 332 that fill the corners beside the left and right
    // bars.
    Bar(frame, "Bottom", {0, 0}, {1, 0}, {0.5f, 1}, {2 * s, s});
    Bar(frame, "Top", {0, 1}, {1, 1}, {0.5f, 0}, {2 * s, s});
    Bar(frame, "Left", {0, 0}, {0, 1}, {1, 0.5f}, {s, 0});
    Bar(frame, "Right", {1, 0}, {1, 1}, {0, 0.5f}, {s, 0});
    frame.sceneObject().SetActive(false);
    auto& focus = canvas.sceneObject().AddComponent<FocusFrame>();
    focus.canvas_ = &canvas;
    focus.frame_ = &frame;
    return focus;
}

bool FocusFrame::shown() const { return frame_ && frame_->sceneObject().activeSelf(); }

void FocusFrame::OnLateUpdate() {
    const GameManager* gm = GameManager::Instance;
    const bool steering = gm && gm->playing && !PopupManager::TopPopup();
    FocusNavigator::enabled = !steering;
    if (steering) FocusNavigator::Hide();
    if (!frame_ || !canvas_) return;
    Rect r;
    const bool show = FocusNavigator::FocusedRect(r);
    if (frame_->sceneObject().activeSelf() != show) frame_->sceneObject().SetActive(show);
    if (!show) return;
    // A scale factor that is not positive counts as 1, which keeps the divisions below valid.
    const float scale = canvas_->scaleFactor() > 0 ? canvas_->scaleFactor() : 1.0f;
    // Anchors and pivot at zero make this the frame's lower left corner. At scale 2, a control at
    // x 100 and 200 wide gives x 100 / 2 - 8 = 42 and width 100 + 16 = 116.
    frame_->SetAnchoredPosition(Vector2(r.x, r.y) / scale - Vector2(GAP));
    frame_->SetSizeDelta(Vector2(r.width, r.height) / scale + Vector2(2 * GAP));
    // Unscaled time keeps the pulse going while a pause holds timeScale at 0. The alpha swings
    // between 0.76 and 1.
    const float pulse = 0.88f + 0.12f * std::sin(Time::unscaledTime * 6.0f);
    for (Image* bar : frame_->sceneObject().GetComponentsInChildren<Image>()) {
        Color c = FRAME;
        c.a = pulse;
        bar->SetColor(c);
    }
}

}  // namespace wl
