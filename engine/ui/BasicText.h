#pragma once
// The plain text kind: drawn from the same glyphs with a fixed edge, without
// material values. Screens that treat decorative texts differently look for it.
#include "engine/ui/Text.h"

namespace wl {

class BasicText : public Text {
public:
    bool isBasic() const override { return true; }
};

}  // namespace wl
