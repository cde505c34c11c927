#pragma once
// The music player's volumes, as the settings apply them. The themes
// themselves are played by the audio subsystem.
#include "engine/base/Statics.h"

namespace wl {

class AudioManager {
public:
    static inline float _sfxVolume = 1;
    static inline float _maxMusicVolume = 0.6f;

    static void SetMaxMusicVolume(float volume) { _maxMusicVolume = volume; }

    WL_STATICS_RESET(AudioManager);
};

}  // namespace wl
