#pragma once
// Children in a column, top to bottom.
#include "engine/ui/LinearLayoutGroup.h"

namespace wl {

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

}  // namespace wl
