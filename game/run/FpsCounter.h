#pragma once
// The development frame-rate readout: frames per second over the last half
// second, in its own text. Outside development builds, and while a trailer
// is filmed, it removes its object as it is created, so it is never seen.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Text;

class FpsCounter : public Component {
public:
    static constexpr float REFRESH_SECONDS = 0.5f;

    // Set before the scenes load for `--movie`: the shot shows the game only.
    static inline bool hidden = false;

    Ref<Text> text;

    void OnCreate() override;
    void OnUpdate() override;

    WL_STATICS_RESET(FpsCounter);

private:
    int frames_ = 0;
    float elapsed_ = 0;
};

}  // namespace wl
