#pragma once
// Plays one of its clips, chosen at random, when its object first becomes
// active, unless the sound effects are muted.
#include <memory>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/RandomStream.h"

namespace wl {

class AudioClip;

class PlayRandomSoundOnSpawn : public Component {
public:
    std::vector<std::shared_ptr<const AudioClip>> options;

    void OnStart() override;

    WL_STATICS_RESET(PlayRandomSoundOnSpawn);

private:
    static inline RandomStream random_{3};
};

}  // namespace wl
