#pragma once
// The game's sounds, read the first time they are asked for from the WAV
// files the build generates (tools/): the interface click, the coin, gem and
// star chimes, the counting tick, the boat's destruction, a splash, and three
// short music loops.
#include <memory>
#include <vector>

#include "engine/base/Statics.h"

namespace wl {

class AudioClip;

class SoundBank {
public:
    using Clip = std::shared_ptr<const AudioClip>;

    static Clip Click();
    static Clip Coin();
    static Clip Gem();
    static Clip Star();
    static Clip Tick();
    static Clip BoatDestroyed();
    static Clip Splash();
    static const std::vector<Clip>& Themes();

    WL_STATICS_RESET(SoundBank);

private:
    struct Bank;
    static const Bank& Get();
    static inline std::shared_ptr<const Bank> bank_;
};

}  // namespace wl
