#pragma once
// Makes its rect as wide as the main camera's view at the rect's height.
#include "engine/core/Component.h"

namespace wl {

class WorldCanvasScale : public Component {
public:
    void OnCreate() override;
};

}  // namespace wl
