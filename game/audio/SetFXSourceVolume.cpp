#include "game/audio/SetFXSourceVolume.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"

namespace wl {

void SetFXSourceVolume::OnStart() {
    if (auto* source = GetComponent<AudioSource>()) source->SetVolume(AudioManager::_sfxVolume);
}

}  // namespace wl
