#include "game/economy/CurrencyText.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyManager.h"
#include "kit/economy/CurrencyDisplay.h"

namespace wl {

void CurrencyText::OnCreate() {
    view = GetComponentInParent<economy::CurrencyDisplay>(true);
    // The count writes the balance from now on; the display keeps its picture.
    if (view) view->writesBalance = false;
    textMP = GetComponentInChildren<Text>(true);
    rectTransform = GetComponent<RectTransform>();
    audioSource = GetComponent<AudioSource>();
    // A source is added when the object has none, so a clip given later can be played.
    if (!audioSource) audioSource = &sceneObject().AddComponent<AudioSource>();
    audioSource->playOnCreate = false;
}

void CurrencyText::OnEnable() {
    EconomyManager::OnBalanceChanged.Add(this, &CurrencyText::OnCurrencyChanged);
    EconomyManager::OnLoadedDataFromDisk.Add(this, &CurrencyText::TriggerUpdate);
}

void CurrencyText::OnDisable() {
    EconomyManager::OnBalanceChanged.Remove(this, &CurrencyText::OnCurrencyChanged);
    EconomyManager::OnLoadedDataFromDisk.Remove(this, &CurrencyText::TriggerUpdate);
    // Deactivating the object ends the count where it stands.
    updating = false;
}

std::string CurrencyText::currencyKey() const { return view ? view->currencyKey : std::string(); }

std::string CurrencyText::text() const { return textMP ? textMP->text() : std::string(); }

void CurrencyText::OnStart() {
    if (beginOnStart && !currencyKey().empty()) UpdateQuantity(0, EconomyManager::GetBalance(currencyKey()));
}

void CurrencyText::OnCurrencyChanged(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance) {
    // With isCurrency off, wallet events are ignored and cannot overwrite a run result.
    if (currency.empty() || !isCurrency || currency != currencyKey()) return;
    UpdateQuantity(oldBalance, newBalance);
}

void CurrencyText::TriggerUpdate() {
    const std::string key = currencyKey();
    if (!EconomyManager::isInit() || key.empty()) return;
    UpdateQuantity(currentValue, EconomyManager::GetBalance(key));
}

void CurrencyText::SetText(std::int64_t v) {
    Text* target = textMP.get();
    if (!target) return;
    // The division truncates, so 12999 is written as 12K, while 9999 lies below the threshold and
    // is written in full. Negative values are not shortened.
    if (mShortenLargeNumbers && v >= SHORTEN_FROM)
        target->SetText(mPrefix + std::to_string(v / 1000) + "K " + mPostfix);
    else
        target->SetText(mPrefix + std::to_string(v) + mPostfix);
}

void CurrencyText::UpdateQuantity(std::int64_t oldBalance, std::int64_t newBalance, float time, bool shortenLarge,
                                  const std::string& prefix, const std::string& postfix,
                                  std::shared_ptr<const AudioClip> soundClip, int freq, float delay) {
    clip = std::move(soundClip);
    updateTime = time;
    // The routine takes the step index modulo this value, so zero becomes one, a tick on each
    // step.
    soundFreq = freq == 0 ? 1 : freq;
    mPrefix = prefix;
    mPostfix = postfix;
    mShortenLargeNumbers = shortenLarge;
    if (updating) {
        // Two live routines would write the text in turn. The new start value is shown at once
        // because the new routine may first wait out its delay.
        StopAllRoutines();
        SetText(oldBalance);
    }
    // Pulses left from an earlier count would pull the scale against the new ones.
    Tweens::Kill(&transform());
    // With an updateTime of 1 the growth lasts about 0.48 seconds and ends just before the shrink
    // begins at 0.5, both after the delay.
    Tweens::Scale(transform(), 1.2f, updateTime / 2.1f).Delay(delay).Ease(Ease::OutElastic);
    StartRoutine(UpdateTextEnum(oldBalance, newBalance, delay));
    Tweens::Scale(transform(), 1.0f, updateTime / 2.1f).Delay(delay + updateTime * 0.5f);
}

Routine CurrencyText::UpdateTextEnum(std::int64_t oldBalance, std::int64_t newBalance, float delay) {
    updating = true;
    if (delay > 0) co_await WaitForSeconds{delay};
    // Counts may span the whole 64-bit range; the distance is taken unsigned.
    const std::uint64_t distance = newBalance >= oldBalance
                                       ? static_cast<std::uint64_t>(newBalance) - static_cast<std::uint64_t>(oldBalance)
                                       : static_cast<std::uint64_t>(oldBalance) - static_cast<std::uint64_t>(newBalance);
    float interval = distance == 0 ? std::numeric_limits<float>::infinity()
                                   : updateTime / static_cast<float>(distance);
    const float frameTime = Time::smoothDeltaTime > 0 ? Time::smoothDeltaTime : 1.0f / 60.0f;
    // More than one unit per frame: one step a frame instead, over the frames
    // of the count's time, each a whole share of the distance (the remainder
    // spread over them), so the last frame lands on the target.
    std::uint64_t frames = 0;
    if (frameTime > interval) {
        // A hair below a whole number of frames is that number.
        frames = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(updateTime / frameTime + 1e-3f), 1, MAX_STEPS);
        interval = frameTime;
    }
    const std::uint64_t share = frames ? distance / frames : 1, spread = frames ? distance % frames : 0;
    std::int64_t value = oldBalance;
    double due = Time::time;
    SetText(value);
    const bool down = newBalance < oldBalance;
    for (std::uint64_t i = 0;; ++i) {
        if (value == newBalance || i >= MAX_STEPS) break;
        if (clip && audioSource && static_cast<int>(i) % soundFreq == 0) {
            audioSource->PlayOneShot(clip);
            ++ticksPlayed;
        }
        const std::uint64_t k = i + 1;  // steps taken
        const std::uint64_t moved = !frames ? k : k >= frames ? distance : k * share + k * spread / frames;
        value = down ? static_cast<std::int64_t>(static_cast<std::uint64_t>(oldBalance) - moved)
                     : static_cast<std::int64_t>(static_cast<std::uint64_t>(oldBalance) + moved);
        currentValue = value;
        SetText(value);
        // One step per frame waits for the next frame: a wait of one frame time
        // can land a hair after that frame's start and cost a second frame.
        // Longer steps keep to their schedule from the first one, so waits
        // that each end on a frame do not add up past the count's time.
        due += interval;
        if (frames || due <= Time::time) co_await NextFrame{};
        else co_await WaitForSeconds{static_cast<float>(due - Time::time)};
    }
    updating = false;
}

}  // namespace wl
