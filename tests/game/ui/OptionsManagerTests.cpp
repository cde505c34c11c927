#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SystemInfo.h"
#include "engine/storage/Prefs.h"
#include "game/run/WaterQuality.h"
#include "game/scenery/SetInteractiveShaderEffects.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/Consent.h"
#include "game/ui/OptionsManager.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

class Options : public HeadlessGame {
protected:
    // Turns an event into text such as "setDefaultQuality=1". Expected and received events pass
    // through the same formatting, so they compare as plain strings.
    static std::string Describe(const std::string& name, float value) {
        std::ostringstream s;
        s << name << "=" << value;
        return s.str();
    }
    static std::string Describe(const AnalyticsEvent& e) { return Describe(e.name, e.value); }
    Options() {
        Prefs::DeleteAll();
        // Without a consent record no event is sent and designEvents would stay empty, which would
        // make front() invalid in the quality test.
        GrantConsent();
        AnalyticsManager::sent.Add(Delegate<const AnalyticsEvent&>::FromCallable(
            [this](const AnalyticsEvent& e) { designEvents.push_back(Describe(e)); }));
        rippleCam = &SceneObject::Create("RippleCamera");
        rippleCam->AddComponent<SetInteractiveShaderEffects>();
        high = &SceneObject::Create("Water High");
        low = &SceneObject::Create("Water Low");
        auto& water = SceneObject::Create("Water").AddComponent<WaterQuality>();
        water.highQuality = high;
        water.lowQuality = low;
    }
    void CreateManager() { SceneObject::Create("Options").AddComponent<OptionsManager>(); }

    std::vector<std::string> designEvents;
    SceneObject* rippleCam;
    SceneObject* high;
    SceneObject* low;
};

TEST_F(Options, DefaultQualityFollowsTheDeviceMemoryAndIsKeptForTheNextStart) {
    struct Case { int memory; int quality; bool rippleCamera; };
    for (const Case& c : {Case{4096, 1, true}, Case{2048, 0, false}}) {
        // Both the stored quality and the statics are cleared, as either could otherwise stand in
        // for the default taken from the device. 4096 then gives quality 1 and 2048 gives 0.
        Prefs::DeleteKey(OptionsManager::PREF_QUALITY);
        OptionsManager::ResetStatics();
        designEvents.clear();
        SystemInfo::SetSystemMemorySizeOverride(c.memory);
        CreateManager();
        EXPECT_EQ(OptionsManager::prevGFXQuality, c.quality);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
        EXPECT_FALSE(OptionsManager::hasOverrideGFX);
        EXPECT_EQ(rippleCam->activeSelf(), c.rippleCamera);
        EXPECT_EQ(high->activeSelf(), c.quality > 0);
        EXPECT_EQ(low->activeSelf(), c.quality == 0);
        EXPECT_EQ(designEvents.front(), Describe("setDefaultQuality", float(c.quality)));

        // Only the statics are cleared this time. The quality stored by the first manager remains,
        // so the second reports it as saved and not as a default.
        OptionsManager::ResetStatics();
        designEvents.clear();
        CreateManager();
        EXPECT_TRUE(OptionsManager::hasOverrideGFX) << "the default is on record from the next start";
        EXPECT_EQ(designEvents.front(), Describe("setSavedOverrideQuality", float(c.quality)));
    }
}

TEST_F(Options, VolumesAndZenModeComeFromThePreferences) {
    Prefs::SetFloat(OptionsManager::PREF_SFX, 0.25f);
    Prefs::SetFloat(OptionsManager::PREF_MUSIC, 0.5f);
    Prefs::SetInt(OptionsManager::PREF_ZEN, 1);
    CreateManager();
    EXPECT_FLOAT_EQ(OptionsManager::sfx, 0.25f);
    EXPECT_FLOAT_EQ(OptionsManager::music, 0.5f);
    EXPECT_TRUE(OptionsManager::zenMode);
}

TEST_F(Options, ASecondManagerIsRemovedButTheSettingsAreAppliedAgain) {
    SystemInfo::SetSystemMemorySizeOverride(4096);
    CreateManager();
    OptionsManager* first = OptionsManager::Exists;
    // Switched off by hand, so that finding it on again proves the second manager applied the
    // settings before giving way to the first.
    high->SetActive(false);
    SceneObject& copy = SceneObject::Create("Options 2");
    copy.AddComponent<OptionsManager>();
    EXPECT_EQ(OptionsManager::Exists, first);
    // No frame has passed, so the copy is only marked for removal and can still be examined.
    EXPECT_TRUE(copy.destroying());
    EXPECT_TRUE(high->activeSelf());
}

TEST_F(Options, TheRippleCameraIsForgottenWithItsSceneUntilTheNextManagerFindsOne) {
    SystemInfo::SetSystemMemorySizeOverride(4096);
    CreateManager();
    ASSERT_TRUE(OptionsManager::rippleCamera);
    Destroy(*rippleCam);  // "Main" unloads: the camera goes, the kept manager stays
    StepFrames(1);
    EXPECT_FALSE(OptionsManager::rippleCamera);
    // The quality changes here while there is no ripple camera, so the call has to manage without
    // one and still record level 0 for the next camera.
    OptionsManager::OverrideToLowGFX();  // the watchdog may lower the quality in between
    EXPECT_EQ(OptionsManager::prevGFXQuality, 0);

    SceneObject& next = SceneObject::Create("RippleCamera");
    next.AddComponent<SetInteractiveShaderEffects>();
    CreateManager();  // the next scene's copy applies the settings to its camera
    EXPECT_TRUE(OptionsManager::rippleCamera == next.GetComponent<SetInteractiveShaderEffects>());
    EXPECT_FALSE(next.activeSelf()) << "low quality turns the new camera off";
}

TEST(Analytics, NothingIsSentWithoutAConsentRecord) {
    // This test has no fixture, so it clears the statics itself; any consent or subscriber left by
    // an earlier test would spoil the count.
    Statics::ResetAll();
    int sent = 0;
    AnalyticsManager::sent.Add(Delegate<const AnalyticsEvent&>::FromCallable([&](const AnalyticsEvent&) { ++sent; }));
    AnalyticsManager::LogDesign("x", 1);
    EXPECT_EQ(sent, 0);
    // The subscriber refers to the local counter, so the statics are reset again before that
    // counter goes out of scope.
    Statics::ResetAll();
}

}  // namespace
}  // namespace wl::test
