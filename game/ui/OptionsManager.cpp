/*
 * Loads the saved settings into static values and pushes them out to the audio, the quality level
 * and the scenery. One instance survives scene changes; a later one removes itself, but first
 * finds its scene's ripple camera and loads the settings again. Quality changes pass through
 * ConfirmQuality, which saves the index and switches the scenery to its low or high form.
 */
#include "game/ui/OptionsManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SystemInfo.h"
#include "engine/storage/Prefs.h"
#include "game/audio/AudioManager.h"
#include "game/run/WaterQuality.h"
#include "game/scenery/Ripples.h"
#include "game/scenery/SetInteractiveShaderEffects.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/OptionsMenu.h"

namespace wl {

void OptionsManager::ResetStatics() {
    music = 0;
    sfx = 0;
    zenMode = false;
    hasOverrideGFX = false;
    Exists = nullptr;
    prevGFXQuality = -1;
    rippleCamera = nullptr;
}

void OptionsManager::OnCreate() {
    if (Exists && Exists != this) {
        Destroy(sceneObject());
    } else {
        Exists = this;
        KeepAcrossScenes(sceneObject());
    }
    // Runs for a newcomer too, so a freshly loaded scene gets the settings applied.
    rippleCamera = FindObjectOfType<SetInteractiveShaderEffects>(true);
    LoadFromSave();
}

void OptionsManager::OnDestroy() {
    // A removed duplicate must not clear the pointer to the instance that stays.
    if (Exists == this) Exists = nullptr;
}

void OptionsManager::LoadFromSave() {
    // -1 stands for no saved quality, which selects the memory-based default below.
    int q = Prefs::GetInt(PREF_QUALITY, -1);
    hasOverrideGFX = q != -1;
    if (hasOverrideGFX) {
        AnalyticsManager::LogDesign("setSavedOverrideQuality", static_cast<float>(q));
    } else {
        q = GetDefaultQuality();
        Log::Info("User has not overrode quality, using default: " + std::to_string(q));
        AnalyticsManager::LogDesign("setDefaultQuality", static_cast<float>(q));
    }
    // Passing false skips the early returns for an unchanged quality, so the objects of a newly
    // loaded scene are switched even when the index is the same as before.
    ConfirmQuality(q, false);
    music = Prefs::GetFloat(PREF_MUSIC, AudioManager::_maxMusicVolume);
    sfx = Prefs::GetFloat(PREF_SFX, AudioManager::_sfxVolume);
    AudioManager::SetMaxMusicVolume(music);
    AudioManager::_sfxVolume = sfx;
    zenMode = Prefs::GetInt(PREF_ZEN, 0) == 1;
}

int OptionsManager::GetDefaultQuality() {
    // At 3500 MB the result is Medium, at 3499 MB Low. High is not a possible default.
    return SystemInfo::systemMemorySize() >= DEFAULT_MEDIUM_MEMORY_MB ? static_cast<int>(GraphicsQualityLevel::Medium)
                                                                      : static_cast<int>(GraphicsQualityLevel::Low);
}

void OptionsManager::ConfirmQuality(int index, bool fromMenu) {
    Prefs::SetInt(PREF_QUALITY, index);
    QualitySettings::SetQualityLevel(index < 0 ? 0 : index);
    if (index <= 0)
        EnforceLowGFX(fromMenu);
    else
        LowToHighGFX(fromMenu);
    if (fromMenu) hasOverrideGFX = true;
    // Updated last, because the two methods above compare against the previous quality. Going from
    // 1 to 2 in the menu returns early, as the scenery is already in its high form; going from 0
    // to 1 switches it.
    prevGFXQuality = index;
}

void OptionsManager::EnforceLowGFX(bool fromMenu) {
    if (fromMenu && prevGFXQuality == 0) return;
    if (rippleCamera) rippleCamera->sceneObject().SetActive(false);
    if (!Engine::Exists()) return;
    for (Ripples* r : FindObjectsOfType<Ripples>(true)) r->SwitchToLowQuality();
    if (auto* water = FindObjectOfType<WaterQuality>(true)) water->Low();
}

void OptionsManager::LowToHighGFX(bool fromMenu) {
    if (fromMenu && prevGFXQuality > 0) return;
    if (rippleCamera) rippleCamera->sceneObject().SetActive(true);
    if (!Engine::Exists()) return;
    for (Ripples* r : FindObjectsOfType<Ripples>(true)) r->SwitchToHighQuality();
    if (auto* water = FindObjectOfType<WaterQuality>(true)) water->High();
}

void OptionsManager::OverrideToLowGFX() {
    // An override that was saved, picked in the menu or made by an earlier call here takes
    // precedence, so repeated calls have no further effect while the flag is set.
    if (hasOverrideGFX) return;
    hasOverrideGFX = true;
    if (Engine::Exists())
        for (OptionsMenu* panel : FindObjectsOfType<OptionsMenu>())
            if (panel->sceneObject().activeInHierarchy()) {
                panel->SetOverrideGFX(0);
                return;
            }
    ConfirmQuality(0, false);
}

}  // namespace wl
