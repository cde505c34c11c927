#pragma once
// The interface click sound, played on a source of its own.
#include <memory>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class AudioClip;

class UIAudioManager : public Component {
public:
    static inline UIAudioManager* Instance = nullptr;
    std::shared_ptr<const AudioClip> clickClip;

    void OnCreate() override;
    void OnDestroy() override;

    // With no clip, the default click; nothing without a live manager.
    static void PlayClickSound(std::shared_ptr<const AudioClip> clip = nullptr);

    WL_STATICS_RESET(UIAudioManager);
};

}  // namespace wl
