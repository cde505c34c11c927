#pragma once
// The music player: one for the whole process, playing the themes one after
// another in random order on its own source, and the keeper of the music and
// sound-effect volumes that the settings and the options panel set.
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/RandomStream.h"

namespace wl {

class AudioClip;
class AudioSource;

class AudioManager : public Component {
public:
    using Clip = std::shared_ptr<const AudioClip>;

    static inline AudioManager* Instance = nullptr;
    static inline AudioSource* audioSource = nullptr;
    static inline std::vector<Clip> _themes;
    static inline float _maxMusicVolume = 0.6f;
    static inline float _sfxVolume = 1;

    std::vector<Clip> themes;
    float maxVolume = 0.6f;
    float fadeTime = 2;
    bool isLooping = false;
    bool firstLoad = true;

    static float GetMaxMusicVolume() { return _maxMusicVolume; }
    // Also the music source's volume, at once.
    static void SetMaxMusicVolume(float volume);
    static float GetSFXVolume() { return _sfxVolume; }
    // Tells the effect sources that follow it (SetFXSourceVolume).
    static void SetSFXVolume(float volume);
    static inline Event<float> SFXVolumeChanged;
    static void PlayRandomTheme(bool loop);
    // The clip waits on the source without starting.
    static void SetTrack(Clip clipToSet);

    void PlayRandomThemeInternal(bool loop);
    void PlayInternal(Clip clip);
    void FadeToClip(Clip clip);
    void PlayImmediate(Clip clip);
    Routine Loop(float delayTime);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    WL_STATICS_RESET(AudioManager);

private:
    // Its own stream, so the music's choices leave the game's sequence alone.
    static inline RandomStream random_{7};
};

}  // namespace wl
