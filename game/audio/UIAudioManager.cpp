/*
 * Routes click requests from anywhere to the one live manager, which plays at most one per frame
 * on its source.
 */
#include "game/audio/UIAudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace wl {

void UIAudioManager::ResetStatics() {
    Instance = nullptr;
    random_ = RandomStream(5);
}

void UIAudioManager::OnCreate() {
    if (Instance && Instance != this) {
        // The newcomer goes and the first manager stays.
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    source = GetComponent<AudioSource>();
}

void UIAudioManager::OnDestroy() {
    // A destroyed duplicate must not clear the live manager's pointer.
    if (Instance == this) Instance = nullptr;
}

void UIAudioManager::PlayClickSound(std::shared_ptr<const AudioClip> clipOverride) {
    if (Instance) Instance->InternalPlayClickSound(std::move(clipOverride));
}

void UIAudioManager::InternalPlayClickSound(std::shared_ptr<const AudioClip> clipOverride) {
    // The first request in a frame wins, so a later one is dropped even if it brings its own clip.
    if (clickedFrame_ == Time::frameCount) return;
    clickedFrame_ = Time::frameCount;
    auto clip = std::move(clipOverride);
    if (!clip && !clickSounds.empty())
        clip = clickSounds[static_cast<std::size_t>(random_.Range(0, static_cast<int>(clickSounds.size())))];
    if (clip && source) source->PlayOneShot(clip);
}

}  // namespace wl
