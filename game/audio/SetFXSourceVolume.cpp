/*
 * Applies the current effect volume once, then follows the change event until destroyed.
 */
#include "game/audio/SetFXSourceVolume.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioManager.h"

namespace wl {

void SetFXSourceVolume::OnStart() {
    Apply(AudioManager::_sfxVolume);
    Ref<SetFXSourceVolume> self = this;
    // The handler holds a Ref, so a call after the component is gone does nothing.
    following_ = AudioManager::SFXVolumeChanged.Connect([self](float volume) {
        if (self) self->Apply(volume);
    });
}

// Assigning an empty connection ends the subscription.
void SetFXSourceVolume::OnDestroy() { following_ = {}; }

void SetFXSourceVolume::Apply(float volume) {
    if (auto* source = GetComponent<AudioSource>()) source->SetVolume(volume);
}

}  // namespace wl
