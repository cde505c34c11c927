#pragma once
// Lets an animation event tell the main menu that its slide-out has ended.
#include "engine/core/Component.h"

namespace wl {

class CanvasAnimHandler : public Component {
public:
    void DoneSlideOut();
};

}  // namespace wl
