#pragma once
// The game's counting number: counts a text from an old value to a new one in
// about `updateTime` seconds, with a scale pulse and an optional tick sound,
// and can shorten large numbers to thousands ("12K "). Bound to a currency it
// shows the wallet balance and recounts on every change and after a reload;
// unbound (isCurrency off) it shows run results. It writes the Text on its
// object (or below it) and reads the bound currency from the currency display
// widget on its object or above it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class AudioClip;
class AudioSource;
class RectTransform;
class Text;
}  // namespace wl

namespace wl::economy {
class CurrencyDisplay;
}

namespace wl {

class CurrencyText : public Component {
public:
    static constexpr int MAX_STEPS = 100000;
    static constexpr std::int64_t SHORTEN_FROM = 10000;

    float updateTime = 1;
    bool beginOnStart = true;
    bool isCurrency = true;
    bool mShortenLargeNumbers = false;
    // Found on creation; either may be missing (then no currency, or nothing written).
    Ref<economy::CurrencyDisplay> view;
    Ref<Text> textMP;
    Ref<RectTransform> rectTransform;
    std::string mPrefix, mPostfix;
    std::shared_ptr<const AudioClip> clip;
    AudioSource* audioSource = nullptr;
    int soundFreq = 3;
    std::int64_t currentValue = 0;
    bool updating = false;
    // The bound currency: the display widget's key, empty without one.
    std::string currencyKey() const;
    // What the text shows ("" without a text widget).
    std::string text() const;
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
