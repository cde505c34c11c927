#pragma once
// Bobs along z (in and out of the water) on a sine.
#include "engine/core/Component.h"

namespace wl {

class Float : public Component {
public:
    float rate = 1;
    float amplitude = 0.2f;
    float startOffset = 0;
    bool randomizeOffset = false;
    float startHeight = 0;

    void OnStart() override;
    void OnUpdate() override;

private:
    float startTime_ = 0;
};

}  // namespace wl
