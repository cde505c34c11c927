/*
 * Keeps the options panel and the stored settings in step: InitUI fills the controls from
 * OptionsManager and the preferences, and the handlers write changes back to both and to the
 * audio. State goes from Closed to Opened in OnOpen, to Ready in the next OnUpdate, and back in
 * OnClose. Volume, zen, Low and Medium changes are applied in any state; click sounds, logging,
 * the effect preview and the High question wait for Ready.
 */
#include "game/ui/OptionsMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/AudioManager.h"
#include "game/audio/UIAudioManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MobileServicesManager.h"
#include "game/ui/OptionsManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SteeringHint.h"

namespace wl {

void OptionsMenu::ResetStatics() { state = OptionsState::Closed; }

void OptionsMenu::OnCreate() {
    audioSource = GetComponent<AudioSource>();
    InitUI();
}

void OptionsMenu::InitUI() {
    // prevGFXQuality starts at -1, for which QualityToggle returns null, so no toggle is touched
    // until a level is known.
    if (Toggle* quality = QualityToggle(OptionsManager::prevGFXQuality)) quality->SetIsOn(true);
    for (Slider* slider : {musicSlider.get(), sfxSlider.get()})
        if (slider) slider->SetRange(0, 1);
    if (musicSlider) musicSlider->SetValue(OptionsManager::music);
    if (sfxSlider) sfxSlider->SetValue(OptionsManager::sfx);
    // Read from the preferences, not from OptionsManager::zenMode. A missing key counts as off and
    // leaves the toggle as it was built.
    if (zenToggle && Prefs::GetInt(OptionsManager::PREF_ZEN, 0) == 1) zenToggle->SetIsOn(true);
    ToggleShine();
}

// Finds a toggle by its place among the group's children, so reordering them changes which level
// each one sets. A negative index, or one past the last child, gives null.
Toggle* OptionsMenu::QualityToggle(int index) const {
    if (!gfxToggleGroup || index < 0) return nullptr;
    std::vector<Toggle*> toggles = gfxToggleGroup->GetComponentsInChildren<Toggle>(true);
    return index < static_cast<int>(toggles.size()) ? toggles[static_cast<std::size_t>(index)] : nullptr;
}

void OptionsMenu::OnOpen() {
    state = OptionsState::Opened;
    // Counts as a preview just played, so the first one comes more than a second after opening.
    lastTestTime = Time::time;
}

void OptionsMenu::OnUpdate() {
    // A drag sends many changes, but they share one flag and so one sound. With the last preview
    // at 10.0 s and a change at 10.3 s, the sound waits for the first update after 11.0 s.
    if (_playTestSFXFlag && state == OptionsState::Ready && Time::time > lastTestTime + PREVIEW_INTERVAL) {
        _playTestSFXFlag = false;
        lastTestTime = Time::time;
        if (audioSource && sfxTestClip) audioSource->PlayOneShot(sfxTestClip);
    }
    // Comes after the preview check, so the update that makes the panel Ready plays nothing
    // itself.
    if (state == OptionsState::Opened) state = OptionsState::Ready;
}

// The state is Closed at once, while the object stays active until the 0.35-second shrink ends and
// CloseComplete hides it.
void OptionsMenu::OnClose() {
    state = OptionsState::Closed;
    // The tween may finish after the menu is gone, so the callback holds a Ref and tests it
    // instead of using a bare `this`.
    Ref<OptionsMenu> self = this;
    UiTweens::Scale(RectTransform::Of(sceneObject()), 0.0f, CLOSE_TIME).OnComplete([self] {
        if (self) self->CloseComplete();
    });
    Prefs::Save();
}

void OptionsMenu::CloseComplete() { sceneObject().SetActive(false); }

void OptionsMenu::SetOverrideGFX(int qualityIndex) {
    if (!sceneObject().activeInHierarchy()) return;
    // Stored before the toggle changes, so a handler run by that change already reads the new
    // level.
    OptionsManager::prevGFXQuality = qualityIndex;
    if (Toggle* quality = QualityToggle(qualityIndex)) quality->SetIsOn(true);
}

void OptionsMenu::OnToggleQuality(int index) {
    const bool ready = state == OptionsState::Ready;
    if (ready) UIAudioManager::PlayClickSound();
    Toggle* toggle = QualityToggle(index);
    // Only the toggle that is on may set a level; a call for one just switched off ends here.
    if (!toggle || !toggle->isOn()) return;
    // Low and Medium take effect at once. High goes on to the question below and is applied only
    // by OnConfirmQualityWarning.
    if (index < 2) {
        OptionsManager::ConfirmQuality(index, ready);
        ToggleShine();
        if (ready) AnalyticsManager::LogUI(index == 0 ? "optionsQualityLow" : "optionsQualityMed", DesignEventType::Clicked);
        return;
    }
    // No question when High is already in force, or while the panel is being set up.
    if (OptionsManager::GetGFXQuality() == 2 || !ready) return;
    Ref<OptionsMenu> self = this;
    PopupManager::ShowPopup(
        "Are you sure?", "High graphics requires a very powerful device and may slow down the game", nullptr, true,
        true,
        [self](SceneObject* popup) {
            if (self) self->OnConfirmQualityWarning(popup);
        },
        [self](SceneObject* popup) {
            if (self) self->OnDeclineQualityWarning(popup);
        });
    AnalyticsManager::LogUI("optionsQualityHigh", DesignEventType::Clicked);
}

void OptionsMenu::OnConfirmQualityWarning(SceneObject*) {
    OptionsManager::ConfirmQuality(2, true);
    ToggleShine();
    AnalyticsManager::LogUI("optionsQualityHighConfirmed", DesignEventType::Clicked);
}

void OptionsMenu::OnDeclineQualityWarning(SceneObject*) {
    int q = OptionsManager::GetGFXQuality();
    // High cannot be the answer to declining High, so it becomes Medium. Otherwise the level in
    // force stays: from Low, a declined High confirms 0 and turns the Low toggle back on.
    if (q == 2) q = 1;
    OptionsManager::ConfirmQuality(q, true);
    UpdateQualityToggles(q);
    AnalyticsManager::LogUI("optionsQualityHighDeclined", DesignEventType::Clicked);
}

void OptionsMenu::UpdateQualityToggles(int val) {
    Toggle* toggle = QualityToggle(val);
    if (toggle && !toggle->isOn()) toggle->SetIsOn(true);
}

// Goes through every toggle under the panel, zen mode's included, and changes just the images with
// one of the two tags.
void OptionsMenu::ToggleShine() {
    for (Toggle* toggle : GetComponentsInChildren<Toggle>(true))
        for (Image* image : toggle->GetComponentsInChildren<Image>(true))
            if (image->sceneObject().tag == SHINE_TAG || image->sceneObject().tag == CHOSEN_TAG)
                image->SetEnabled(toggle->isOn());
}

void OptionsMenu::OnSetMusicVolume(float v) {
    AudioManager::SetMaxMusicVolume(v);
    OptionsManager::music = v;
    Prefs::SetFloat(OptionsManager::PREF_MUSIC, v);
    // Saved on every change, so the volume does not depend on the panel being closed properly.
    Prefs::Save();
    if (state == OptionsState::Ready) AnalyticsManager::LogDesign("optionsSetMusicVolume", v);
}

void OptionsMenu::OnSetSFXVolume(float v) {
    AudioManager::SetSFXVolume(v);
    OptionsManager::sfx = v;
    Prefs::SetFloat(OptionsManager::PREF_SFX, v);
    Prefs::Save();
    // Covers a change that arrives before OnCreate has fetched the source.
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (audioSource) audioSource->SetVolume(v);
    if (state == OptionsState::Ready) {
        _playTestSFXFlag = true;
        AnalyticsManager::LogDesign("optionsSetSFXVolume", v);
    }
}

void OptionsMenu::OnToggleZenMode(bool t) {
    OptionsManager::zenMode = t;
    // Stored as 1 or 0; InitUI turns the toggle on for exactly 1.
    Prefs::SetInt(OptionsManager::PREF_ZEN, t ? 1 : 0);
    Prefs::Save();
    ToggleShine();
    if (state == OptionsState::Ready) AnalyticsManager::LogUI("optionsZenModeToggle", DesignEventType::Clicked);
}

void OptionsMenu::OnClickZenModeInfo() {
    AnalyticsManager::LogUI("optionsZenModeInfo", DesignEventType::Clicked);
    PopupManager::ShowPopup("Zen Mode",
                            "Enable zen mode to remove the user interface and slow down the game.\n\nMakes the "
                            "experience easier and more relaxing, but you will get less coins.");
}

void OptionsMenu::OnClickControls() {
    PopupManager::ShowPopup(CONTROLS_TITLE, std::string(SteeringHint::TEXT) + ".\n\n" + CONTROLS_TEXT);
}

void OptionsMenu::OnCredits() {
    // If the credits text cannot be loaded, the popup opens with an empty body.
    PopupManager::ShowPopup("Credits", Resources::LoadText("Credits").value_or(""), nullptr, true, false, nullptr,
                            nullptr, CREDITS_TEXT_SIZE, TextAlignment::Left);
    AnalyticsManager::LogUI("optionsCredits", DesignEventType::Clicked);
}

// The press is reported, and so is the dialog it opens.
void OptionsMenu::OnPrivacy() {
    AnalyticsManager::LogUI("optionsPrivacy", DesignEventType::Clicked);
    MobileServicesManager::AskForConsent();
}

}  // namespace wl
