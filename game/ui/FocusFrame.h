#pragma once
// The visible focus of keyboard and gamepad play: a bright frame round the
// focused control, above every panel and popup, gently pulsing so the eye
// finds it. It also decides when the arrows move the focus at all: not
// while the boat steers with them (a run without a popup over it).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Canvas;
class RectTransform;

class FocusFrame : public Component {
public:
    // Over every panel, popup and dialog (the kit's dialogs sit up to 32000).
    static constexpr int CANVAS_ORDER = 32500;
    // Canvas units: the frame's stroke, and its gap round the control.
    static constexpr float STROKE = 16.0f;
    static constexpr float GAP = 8.0f;

    // A frame on a canvas of its own.
    static FocusFrame& Build();

    void OnLateUpdate() override;
    bool shown() const;

private:
    Ref<Canvas> canvas_;
    Ref<RectTransform> frame_;
};

}  // namespace wl
