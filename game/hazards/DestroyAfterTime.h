#pragma once
// Removes a short-lived object (an effect) a set time after it appeared.
#include "engine/core/Component.h"

namespace wl {

class DestroyAfterTime : public Component {
public:
    float time = 1;
    float start = 0;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace wl
