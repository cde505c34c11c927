#pragma once
// Hides every ripple source (objects tagged "Ripples") for as long as it
// exists, and brings exactly those back when it goes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class RipplesOff : public Component {
public:
    std::vector<Ref<SceneObject>> gos;

    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace wl
