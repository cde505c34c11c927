#pragma once
// One finger on the screen as the game sees it during a frame.
#include "engine/math/Vector.h"

namespace wl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};       // screen pixels, origin bottom-left
    Vector2 deltaPosition{0.0f};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace wl
