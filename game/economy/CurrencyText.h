#pragma once
// The game's counting number: counts a text from an old value to a new one in
// about `updateTime` seconds, with a scale pulse and an optional tick sound,
// and can shorten large numbers to thousands ("12K "). Bound to a currency it
// shows the wallet balance and recounts on every change and after a reload;
// unbound (isCurrency off) it shows run results. The text is kept as data
// until the text widgets draw it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace wl {

class AudioClip;
class AudioSource;

class CurrencyText : public Component {
public:
    static constexpr int MAX_STEPS = 100000;
    static constexpr std::int64_t SHORTEN_FROM = 10000;

    float updateTime = 1;
    bool beginOnStart = true;
    bool isCurrency = true;
    bool mShortenLargeNumbers = false;
    // The bound currency; empty shows no balance.
    std::string currencyKey;
    std::string mPrefix, mPostfix;
    std::shared_ptr<const AudioClip> clip;
    AudioSource* audioSource = nullptr;
    int soundFreq = 3;
    std::int64_t currentValue = 0;
    bool updating = false;
    // What the text widget shows.
    std::string text;
    // Ticks played, for the sound's cadence.
    int ticksPlayed = 0;

    void UpdateQuantity(std::int64_t oldBalance, std::int64_t newBalance, float time = 1, bool shortenLarge = false,
                        const std::string& prefix = "", const std::string& postfix = "",
                        std::shared_ptr<const AudioClip> soundClip = nullptr, int soundFreq = 3, float delay = 0);
    void SetText(std::int64_t currentVal);
    // Recounts from the shown value to the wallet balance.
    void TriggerUpdate();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void OnCurrencyChanged(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance);
    Routine UpdateTextEnum(std::int64_t oldBalance, std::int64_t newBalance, float delay);
};

}  // namespace wl
