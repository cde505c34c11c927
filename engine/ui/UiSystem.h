#pragma once
// Plugs the interface into the frame: at the start of each frame, after input
// is read, the canvases are laid out and the event system hands pointers to
// the widgets; in the render step the canvases are laid out again so the
// backend draws this frame's changes. Also loads the interface font, so a
// missing font is reported at start.
namespace wl {

class Engine;

class UiSystem {
public:
    static void Install(Engine& engine);
};

}  // namespace wl
