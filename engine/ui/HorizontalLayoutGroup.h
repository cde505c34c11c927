#pragma once
// Children in a row, left to right.
#include "engine/ui/LinearLayoutGroup.h"

namespace wl {

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

}  // namespace wl
