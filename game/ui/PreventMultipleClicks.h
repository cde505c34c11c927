#pragma once
// Beside a button: after each press the button rests for `refactoryPeriod`
// seconds, so a second tap cannot repeat an action still under way. In
// countdown mode the rest is shown on the button as MM:SS and outlives the
// button: hiding it or quitting the game stores what is left with the
// calendar time (WallClock), and the next showing resumes with that less the
// time that passed.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace wl {

class Button;
class RectTransform;
class Text;

class PreventMultipleClicks : public Component {
public:
    float refactoryPeriod = 2;
    bool showCountDown = false;
    Ref<Text> countdown;
    // Grown to full size while a countdown runs, and shrunk away while one does.
    std::vector<Ref<RectTransform>> showOnTimer;
    std::vector<Ref<RectTransform>> hideOnTimer;
    // One per guarded button, in both of its preference keys.
    std::string timeLeftPrefId;
    std::string timeLeftPrefIdPrefix = "prevent-click-time-";
    std::string timeLeftPrefIdBegin = "begin-";
    std::string timeLeftPrefIdTimeLeft = "left-";
    float timeLeft = 0;
    bool countingDown = false;
    std::string timeSavedKey;
    std::string timeLeftKey;

    // Stored rests of this or less count as none.
    static constexpr float MIN_REST = 0.01f;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The press handler, added to the button beside its own action.
    void OnClick();
    // Ends the rest early; a running countdown notices on its next update.
    void Cancel() { timeLeft = 0; }

    void BeginCountDown();
    void FinishCountDown();
    void EnableClick();
    void ShowTimer();
    void HideTimer();
    void SaveTime();
    void CheckSaved();
    void ClearPrefs();
    void SetKeys();
    static double GetSystemTime();

    // "MM:SS" of a rest; hours are not shown.
    static std::string Format(float seconds);

    // A plain guard of `refactoryPeriod` seconds beside `button`.
    static PreventMultipleClicks& AddTo(Button& button, float period = 2);

private:
    Button* OwnButton() const;
    Tween rest_;
    // The button whose presses this guard hears.
    Ref<Button> attached_;
};

}  // namespace wl
