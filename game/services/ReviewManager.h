#pragma once
// The review prompt. A run only asks; whether the dialog shows is decided
// by the prompt's own rules.
#include "engine/base/Statics.h"

namespace wl {

class ReviewManager {
public:
    static inline int requests = 0;
    static void RequestReview() { ++requests; }

    WL_STATICS_RESET(ReviewManager);
};

}  // namespace wl
