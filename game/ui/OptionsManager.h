#pragma once
// The player's settings (volumes, zen mode, graphics quality) as class-wide
// values the game reads, loaded from the preferences and applied to the audio
// and to the quality-dependent scenery of the current scene.
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class SetInteractiveShaderEffects;

enum class GraphicsQualityLevel { Low = 0, Medium = 1, High = 2 };

class OptionsManager : public Component {
public:
    static inline const std::string PREF_QUALITY = "Quality Level";
    static inline const std::string PREF_SFX = "SFX Volume";
    static inline const std::string PREF_MUSIC = "Music Volume";
    static inline const std::string PREF_ZEN = "Zen Mode Enabled";
    static constexpr int DEFAULT_MEDIUM_MEMORY_MB = 3500;

    static inline float music = 0;
    static inline float sfx = 0;
    static inline bool zenMode = false;
    static inline bool hasOverrideGFX = false;
    static inline OptionsManager* Exists = nullptr;
    static inline int prevGFXQuality = -1;
    // The current scene's ripple camera; gone with its scene until the next manager finds one.
    static inline Ref<SetInteractiveShaderEffects> rippleCamera;

    void OnCreate() override;
    void OnDestroy() override;

    static void LoadFromSave();
    static int GetGFXQuality() { return prevGFXQuality; }
    static int GetDefaultQuality();
    static void ConfirmQuality(int index, bool fromMenu);
    static void EnforceLowGFX(bool fromMenu);
    static void LowToHighGFX(bool fromMenu);
    static void OverrideToLowGFX();

    WL_STATICS_RESET(OptionsManager);
};

}  // namespace wl
