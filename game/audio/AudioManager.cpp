#include "game/audio/AudioManager.h"

namespace wl {

void AudioManager::ResetStatics() {
    _sfxVolume = 1;
    _maxMusicVolume = 0.6f;
}

}  // namespace wl
