#pragma once
// The game-over panel: the run's result as an equation (coins x multiplier
// + meters = score, with a star), counted up one number after the other
// by the currency counters their texts carry, with ticks and pops, the title and leaderboard sliding in, and at the end
// a pulse of the back button. The tally always lasts the same time.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class AudioClip;
class RectTransform;
class Text;

class ScorePanel : public Component {
public:
    static inline ScorePanel* Instance = nullptr;

    Ref<Text> coinText;
    Ref<Text> meterText;
    Ref<Text> scoreText;
    Ref<Text> coinScoreMultiplierText;
    Ref<RectTransform> plusRT;
    Ref<RectTransform> equalsRT;
    Ref<RectTransform> starRT;
    Ref<RectTransform> titlePanel;
    std::shared_ptr<const AudioClip> coinClip;
    std::shared_ptr<const AudioClip> metersClip;
    std::shared_ptr<const AudioClip> scoreClip;
    std::shared_ptr<const AudioClip> starClip;
    Ref<RectTransform> leaderboardRT;

    // When the counts start, after the routine begins, and how long they last.
    static constexpr float COINS_AT = 1.2f;
    static constexpr float METERS_AT = COINS_AT + 0.85f + 0.735f;
    static constexpr float SCORE_AT = METERS_AT + 0.85f + 0.42f;
    static constexpr float STAR_AT = SCORE_AT + 1.1f + 0.5f + 0.40476f;

    void OnCreate() override;
    void OnDestroy() override;

    // Plays the tally on the live panel.
    static void DoAnimation();
    void DoAnimationInternal();
    void OnClickReturnToMenu();

    // Shortest decimal form: 2 is "2", 1.5 is "1.5".
    static std::string ShortDecimal(float value);

    WL_STATICS_RESET(ScorePanel);

private:
    Routine DoAnimationEnum();
};

}  // namespace wl
