#pragma once
// The development frame-rate readout: frames per second over the last half
// second, in its own text. Outside development builds it removes its object
// as it is created, so players never see it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Text;

class FpsCounter : public Component {
public:
    static constexpr float REFRESH_SECONDS = 0.5f;

    Ref<Text> text;

    void OnCreate() override;
    void OnUpdate() override;

private:
    int frames_ = 0;
    float elapsed_ = 0;
};

}  // namespace wl
