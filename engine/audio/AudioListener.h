#pragma once
// The ears of the scene (one, on the camera) and the game's master volume,
// which the options screen sets.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class AudioListener : public Component {
public:
    // 0..1; scales every source. Set it through SetVolume to keep it in range.
    static inline float volume = 1;
    static void SetVolume(float v);

    WL_STATICS_RESET(AudioListener);
};

}  // namespace wl
