#pragma once
// Turns fingers and the mouse into widget events. Each frame, after input is
// read, it ray casts every pointer that went down, moved or came up against
// the canvases' ray-cast targets, front first (higher sort order, then later
// in draw order), and sends press, release, click (press and release on the
// same widget), and drag events. The mouse wheel scrolls the widget under
// the mouse.
//
// A graphic catches a pointer when it is a ray-cast target, every canvas
// group above it blocks ray casts and their alpha product is above zero (an
// invisible group lets touches through), and the point is inside its rect
// and any clipping mask. World-space canvases don't catch pointers.
#include <vector>

#include "engine/base/Statics.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerEventData.h"

namespace wl {

class Canvas;
class Graphic;

struct RaycastResult {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem {
public:
    // Movement before a press becomes a drag, in pixels at 160 dpi.
    static constexpr float DRAG_THRESHOLD = 10.0f;

    // Off: pointers reach no widget (the game's own input still works).
    static inline bool enabled = true;

    // One frame of pointer handling; UiSystem runs it in the input phase.
    static void ProcessFrame();

    // Every graphic under a screen point, front first.
    static void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& out);
    // The front graphic under a screen point, or null.
    static Graphic* Raycast(Vector2 screenPosition);

    // Whether a touch at this screen point would land on the interface.
    static bool IsPointerOverInterface(Vector2 screenPosition);
    // Whether any finger on the screen (or, without fingers, the mouse) is over the interface.
    static bool IsPointerOverInterface();

    // A press and release at a screen point within this frame, as a quick tap
    // there would give (the keyboard's and the gamepad's press).
    static void Tap(Vector2 screenPosition);

    // The pointer with that id while it is down, or null.
    static const PointerEventData* Pointer(int pointerId);

    WL_STATICS_RESET(EventSystem);

private:
    static PointerEventData& Acquire(int id);
    static void Press(PointerEventData& p, Vector2 position);
    static void Move(PointerEventData& p, Vector2 position);
    static void Release(PointerEventData& p, Vector2 position, bool canceled);
    static void Drop(int id);

    static inline std::vector<PointerEventData> pointers_;
};

}  // namespace wl
