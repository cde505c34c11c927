#pragma once
// The options panel of the main menu: graphics quality (High asks first),
// music and effect volumes (the effect slider previews its sound at most once
// a second), zen mode with its explanation, the credits and privacy. It shows
// and changes the settings OptionsManager holds. Its controls react only once
// the panel is Ready, the frame after it opened, so setting them up neither
// plays sounds nor logs.
#include <memory>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/OptionsState.h"

namespace wl {

class AudioClip;
class AudioSource;
class Slider;
class Toggle;
class ToggleGroup;

class OptionsMenu : public Component {
public:
    static constexpr float PREVIEW_INTERVAL = 1.0f;
    static constexpr float CLOSE_TIME = 0.35f;
    static constexpr float CREDITS_TEXT_SIZE = 60;
    static constexpr const char* SHINE_TAG = "Checkmark Shine";
    // The fill behind a toggle's caption that marks it chosen; shown, like the shine, while it is on.
    static constexpr const char* CHOSEN_TAG = "Chosen Fill";

    static inline OptionsState state = OptionsState::Closed;

    // Its toggles, in child order, are Low, Medium and High.
    Ref<ToggleGroup> gfxToggleGroup;
    Ref<Slider> musicSlider;
    Ref<Slider> sfxSlider;
    std::shared_ptr<const AudioClip> sfxTestClip;
    Ref<AudioSource> audioSource;
    Ref<Toggle> zenToggle;
    bool _playTestSFXFlag = false;
    float lastTestTime = 0;

    void OnCreate() override;
    void OnUpdate() override;

    void OnOpen();
    void OnClose();
    void CloseComplete();
    // The frame-rate watchdog's lower quality, shown on an open panel.
    void SetOverrideGFX(int qualityIndex);
    void InitUI();

    void OnToggleQuality(int index);
    void OnConfirmQualityWarning(SceneObject* popup);
    void OnDeclineQualityWarning(SceneObject* popup);
    void UpdateQualityToggles(int val);
    void ToggleShine();
    void OnSetMusicVolume(float v);
    void OnSetSFXVolume(float v);
    void OnToggleZenMode(bool t);
    void OnClickZenModeInfo();
    // The options' help: how to steer and which keys and buttons do what.
    void OnClickControls();
    static constexpr const char* CONTROLS_TITLE = "Controls";
    static constexpr const char* CONTROLS_TEXT =
        "Esc or a gamepad's east button goes back, and pauses a run. The arrow keys or the d-pad move "
        "between buttons; Return or the south button presses one. F11 or Alt+Enter: full screen.";
    void OnCredits();
    void OnPrivacy();

    // The quality toggle `index` (0 Low, 1 Medium, 2 High), or null.
    Toggle* QualityToggle(int index) const;

    WL_STATICS_RESET(OptionsMenu);
};

}  // namespace wl
