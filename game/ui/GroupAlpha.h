#pragma once
// The fade value of a panel or counter and everything under it, kept as a
// model until the interface widgets draw it as a canvas group.
#include "engine/core/Component.h"

namespace wl {

class GroupAlpha : public Component {
public:
    float alpha = 1;
};

}  // namespace wl
