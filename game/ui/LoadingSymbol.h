#pragma once
// The spinning symbol on the fade overlay: its ring fills and empties while
// it turns, for as long as the screen is dark.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Image;

class LoadingSymbol : public Component {
public:
    float delayTime = 1;
    float loopTime = 1;
    Ref<Image> mask;
    Ref<Image> circle;

    void OnStart() override;
    void Animate();
    void Hide();

private:
    void Find();
};

}  // namespace wl
