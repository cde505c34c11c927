/*
 * Plays themes through one static audio source that the surviving manager shares with the static
 * functions. OnCreate picks the single instance and starts the first theme; OnUpdate then notices
 * when a theme has ended and draws the next. A request made while music plays goes through a fade,
 * any other starts at once.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/ComponentTweens.h"

namespace wl {

void AudioManager::ResetStatics() {
    Instance = nullptr;
    audioSource = nullptr;
    _themes.clear();
    _maxMusicVolume = 0.6f;
    _sfxVolume = 1;
    SFXVolumeChanged.Clear();
    // The same seed as in the header, so the order of themes repeats after a reset.
    random_ = RandomStream(7);
}

void AudioManager::SetSFXVolume(float volume) {
    // Stored before the event is raised, so a listener that reads _sfxVolume sees the new value.
    _sfxVolume = volume;
    SFXVolumeChanged.Raise(volume);
}

void AudioManager::OnCreate() {
    // A second manager removes itself before touching the shared source, themes or volume, and the
    // music goes on undisturbed.
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    KeepAcrossScenes(sceneObject());
    audioSource = GetComponent<AudioSource>();
    _themes = themes;
    _maxMusicVolume = maxVolume;
    if (audioSource) audioSource->SetVolume(_maxMusicVolume);
    if (firstLoad) PlayRandomTheme(true);
    firstLoad = false;
}

void AudioManager::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not clear the pointers of the live manager.
    if (Instance != this) return;
    Instance = nullptr;
    audioSource = nullptr;
}

void AudioManager::OnUpdate() {
    // A theme that ended is followed on the next frame, with no pause.
    if (!audioSource || audioSource->isPlaying() || !isLooping) return;
    audioSource->clip = nullptr;
    PlayRandomThemeInternal(true);
}

void AudioManager::SetMaxMusicVolume(float volume) {
    _maxMusicVolume = volume;
    if (audioSource) audioSource->SetVolume(volume);
}

void AudioManager::PlayRandomTheme(bool loop) {
    if (Instance) Instance->PlayRandomThemeInternal(loop);
}

void AudioManager::SetTrack(Clip clipToSet) {
    if (!audioSource) return;
    audioSource->Stop();
    audioSource->clip = std::move(clipToSet);
}

void AudioManager::PlayRandomThemeInternal(bool loop) {
    // Each draw is independent, so the same theme may come twice in a row. With no themes nothing
    // starts, but isLooping is still set.
    if (!_themes.empty()) PlayInternal(_themes[static_cast<std::size_t>(random_.Range(0, static_cast<int>(_themes.size())))]);
    isLooping = loop;
}

void AudioManager::PlayInternal(Clip clip) {
    if (audioSource && audioSource->clip && audioSource->isPlaying())
        FadeToClip(std::move(clip));
    else
        PlayImmediate(std::move(clip));
}

void AudioManager::PlayImmediate(Clip clip) {
    SetTrack(std::move(clip));
    if (audioSource) audioSource->Play();
}

void AudioManager::FadeToClip(Clip clip) {
    if (!audioSource) return;
    // Half of fadeTime goes each way: with the default of 2, one second down and one second up.
    ComponentTweens::Volume(*audioSource, 0, fadeTime * 0.5f).OnComplete([this, clip] {
        // The new clip replaces the old one silently; with isLooping set the
        // frame check starts a theme while the volume comes back up.
        SetTrack(clip);
        // Tested again because OnDestroy may have cleared the source during the fade.
        if (audioSource) ComponentTweens::Volume(*audioSource, maxVolume, fadeTime * 0.5f);
    });
}

Routine AudioManager::Loop(float delayTime) {
    co_await WaitForSeconds{delayTime};
    PlayRandomThemeInternal(true);
}

}  // namespace wl
