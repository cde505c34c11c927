#include "game/audio/UIAudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioManager.h"

namespace wl {

void UIAudioManager::ResetStatics() { Instance = nullptr; }

void UIAudioManager::OnCreate() { Instance = this; }

void UIAudioManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UIAudioManager::PlayClickSound(std::shared_ptr<const AudioClip> clip) {
    if (!Instance || AudioManager::_sfxVolume <= 0) return;
    if (!clip) clip = Instance->clickClip;
    auto* source = Instance->GetComponent<AudioSource>();
    if (clip && source) source->PlayOneShot(clip, AudioManager::_sfxVolume);
}

}  // namespace wl
