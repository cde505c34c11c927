#pragma once
// Clips everything below it to its rect, for drawing and for touches: the
// viewport of a scroll view shows and catches only what lies inside it.
#include "engine/core/Component.h"

namespace wl {

class RectMask2D : public Component {};

}  // namespace wl
