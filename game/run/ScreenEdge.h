#pragma once
// Marks an object of the scene that stands for an edge of the play field.
// It has no behaviour of its own.
#include "engine/core/Component.h"

namespace wl {

class ScreenEdge : public Component {};

}  // namespace wl
