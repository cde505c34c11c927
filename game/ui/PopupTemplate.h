#pragma once
// The popup every modal message is made from: a dimmed full-screen catcher,
// a window with its heading and body panels, a picture and the confirm and
// decline buttons.
#include "engine/core/Template.h"

namespace wl {

class PopupTemplate {
public:
    static const Template& Get();
};

}  // namespace wl
