#pragma once
// The interface click sound, played on a source of its own. One live at a
// time; it belongs to its scene.
#include <memory>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/RandomStream.h"

namespace wl {

class AudioClip;
class AudioSource;

class UIAudioManager : public Component {
public:
    static inline UIAudioManager* Instance = nullptr;
    std::vector<std::shared_ptr<const AudioClip>> clickSounds;
    AudioSource* source = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    // With no clip, one of the click sounds at random; nothing without a live
    // manager. One click a frame: a guarded button and its own handler both
    // answer the same tap, and the player hears it once.
    static void PlayClickSound(std::shared_ptr<const AudioClip> clipOverride = nullptr);
    void InternalPlayClickSound(std::shared_ptr<const AudioClip> clipOverride);

    WL_STATICS_RESET(UIAudioManager);

private:
    static inline RandomStream random_{5};
    long clickedFrame_ = -1;
};

}  // namespace wl
