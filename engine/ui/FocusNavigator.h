#pragma once
// Plays the interface without a pointer: the arrow keys (and a gamepad's
// d-pad, which the backend turns into them) move a focus between the
// controls a tap could reach, Return presses the focused one. A control is
// reachable when it is interactable and the front graphic at its centre is
// its own, so the controls behind a popup or a blocking panel are skipped.
//
// The focus shows only while it is being used: a navigation key brings it
// up, a tap or a mouse press puts it away again. While the game steers with
// the same keys it turns navigation off (`enabled`).
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"
#include "engine/render/Rect.h"

namespace wl {

class Selectable;

class FocusNavigator {
public:
    static inline bool enabled = true;

    // One frame of navigation; UiSystem runs it after the pointers.
    static void ProcessFrame();

    // The focused control while the focus shows, or null.
    static Selectable* focused();
    static bool visible() { return visible_; }
    // Screen pixels (origin bottom-left) of the focused control's graphic.
    static bool FocusedRect(Rect& out);

    // Moves the focus one step in a direction ((1,0) right, (0,1) up); with
    // no focus yet it lands on the control nearest the screen's centre.
    static void Move(Vector2 direction);
    // Presses and releases the focused control, as a tap at its centre.
    static void Press();
    static void Focus(Selectable* selectable);
    static void Hide() { visible_ = false; }

    // The reachable controls and their screen rects, front canvases last.
    struct Candidate {
        Selectable* selectable = nullptr;
        Rect rect;
    };
    static void Candidates(std::vector<Candidate>& out);

    WL_STATICS_RESET(FocusNavigator);

private:
    static bool Reachable(Selectable& selectable, Rect& rect);
    static inline Ref<Selectable> focused_;
    static inline bool visible_ = false;
};

}  // namespace wl
