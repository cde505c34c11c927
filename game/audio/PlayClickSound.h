#pragma once
// Makes the button on its object click when pressed, with its own clip or
// the interface's click.
#include <memory>

#include "engine/core/Component.h"

namespace wl {

class AudioClip;

class PlayClickSound : public Component {
public:
    std::shared_ptr<const AudioClip> clipOverride;

    void OnCreate() override;
};

}  // namespace wl
