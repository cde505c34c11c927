/*
 * Drives the options menu through real toggles and a slider instead of calling its handlers
 * directly, apart from opening, closing and declining. The fixture builds the widgets, hands them
 * to the menu and connects their change events to it. A test then opens the menu, changes a widget
 * and reads the result back from Prefs, OptionsManager, the audio sources or the popup list.
 * Prefs, OptionsManager and PopupManager::Instance are static, so the state they hold is shared
 * with whatever ran before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/audio/SetFXSourceVolume.h"
#include "game/ui/OptionsManager.h"
#include "game/ui/OptionsMenu.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupTemplate.h"
#include "tests/engine/ui/UiFixture.h"

namespace wl::test {
namespace {

// An options panel with its three quality toggles, the effect slider and the zen toggle, at Medium.
class OptionsPanel : public UiGame {
protected:
    OptionsPanel() {
        // The stored settings and the previous quality are static and would otherwise carry over
        // from an earlier test. Index 1 is the toggle the tests expect to be on at the start.
        Prefs::DeleteAll();
        OptionsManager::prevGFXQuality = 1;
        // The menu's fields and the listeners are filled in after AddComponent, so all of it
        // happens before EndConstruction and the first frame.
        engine().BeginConstruction();
        Canvas& canvas = MakeCanvas();
        canvas.sceneObject().AddComponent<PopupManager>().popupTemplate = &PopupTemplate::Get();
        RectTransform& root = Element("Options", canvas.rectTransform());
        source = &root.sceneObject().AddComponent<AudioSource>();
        RectTransform& qualities = Element("Quality", root);
        auto& group = qualities.sceneObject().AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            Toggle& t = Picture("Q", qualities).sceneObject().AddComponent<Toggle>();
            t.SetGroup(&group);
            toggles.push_back(&t);
        }
        sfx = &Picture("SFX", root).sceneObject().AddComponent<Slider>();
        zen = &Picture("Zen", root).sceneObject().AddComponent<Toggle>();
        Image& shine = Picture("Shine", zen->rectTransform());
        shine.sceneObject().tag = OptionsMenu::SHINE_TAG;
        menu = &root.sceneObject().AddComponent<OptionsMenu>();
        menu->gfxToggleGroup = &group;
        menu->sfxSlider = sfx;
        menu->zenToggle = zen;
        menu->sfxTestClip = AudioClip::Silent("preview", 3);
        // The index is captured by value, so toggle 2 still reports 2 after the loop. The bool is
        // dropped: the menu learns which toggle changed, not whether it went on or off.
        for (int i = 0; i < 3; ++i)
            toggles[static_cast<std::size_t>(i)]->onValueChanged.Add(
                Delegate<bool>::FromCallable([this, i](bool) { menu->OnToggleQuality(i); }));
        sfx->onValueChanged.Add(menu, &OptionsMenu::OnSetSFXVolume);
        zen->onValueChanged.Add(menu, &OptionsMenu::OnToggleZenMode);
        engine().EndConstruction();
        StepFrames(1);
    }
    // An entry whose popup is gone tests false and is not counted, so the list's size alone would
    // not do.
    int Popups() const {
        int open = 0;
        for (const auto& p : PopupManager::Instance->openPopups) open += p ? 1 : 0;
        return open;
    }

    OptionsMenu* menu = nullptr;
    AudioSource* source = nullptr;
    std::vector<Toggle*> toggles;
    Slider* sfx = nullptr;
    Toggle* zen = nullptr;
};

// The settings reach the disk, not only the store: the effect volume as the
// slider moves, the quality when the panel closes.
TEST_F(OptionsPanel, TheEffectVolumeIsWrittenAtOnceAndTheQualityWhenThePanelCloses) {
    // What a new launch would find: the store forgets everything but the file.
    auto relaunch = [] { Prefs::ResetStatics(); };
    menu->OnOpen();
    StepFrames(1);
    sfx->SetValue(0.25f);
    // Dropping the memory copy means the next read can only find what was already written. The
    // default of -1 would give away a missing key, and 0.25 has an exact binary form, so plain
    // equality holds.
    relaunch();
    EXPECT_EQ(Prefs::GetFloat(OptionsManager::PREF_SFX, -1), 0.25f);

    toggles[0]->SetIsOn(true);
    // At this point the quality is known to be in the store; the same read after the relaunch
    // below shows that closing wrote it out.
    ASSERT_EQ(Prefs::GetInt(OptionsManager::PREF_QUALITY, -1), 0);
    menu->OnClose();
    relaunch();
    EXPECT_EQ(Prefs::GetInt(OptionsManager::PREF_QUALITY, -1), 0);
}

TEST_F(OptionsPanel, DraggingTheEffectSliderPreviewsAtMostOnceASecondAndNotWhileOpening) {
    ASSERT_TRUE(toggles[1]->isOn()) << "the stored quality is shown";
    menu->OnOpen();
    sfx->SetValue(0.5f);
    StepFrames(1);
    EXPECT_EQ(source->playingOneShots(), 0) << "not ready in the frame it opened";
    // 150 frames at 60 a second are 2.5 s. The value climbs from 0.2 to 0.796, so each step is a
    // real change that stays within the slider's range.
    for (int frame = 0; frame < 150; ++frame) {
        sfx->SetValue(0.2f + 0.004f * static_cast<float>(frame));
        StepFrames(1);
    }
    EXPECT_EQ(source->playingOneShots(), 2) << "2.5 s of dragging, a preview after each full second";
    EXPECT_FLOAT_EQ(Prefs::GetFloat(OptionsManager::PREF_SFX), sfx->value());
}

TEST_F(OptionsPanel, TheEffectSliderReachesTheClickSourceAlreadyStarted) {
    SceneObject& clicks = SceneObject::Create("UI Audio");
    AudioSource& click = clicks.AddComponent<AudioSource>();
    clicks.AddComponent<SetFXSourceVolume>();
    StepFrames(1);
    menu->OnOpen();
    sfx->SetValue(0.3f);
    EXPECT_FLOAT_EQ(click.volume(), 0.3f);
    Destroy(clicks);
    // The destroyed object gets a frame to go away before the slider moves again; the check then
    // turns to the menu's own source.
    StepFrames(1);
    sfx->SetValue(0.7f);
    EXPECT_FLOAT_EQ(source->volume(), 0.7f) << "a destroyed follower is simply gone";
}

TEST_F(OptionsPanel, HighAsksFirstAndADeclineGoesBackToThePreviousQuality) {
    menu->OnOpen();
    StepFrames(1);
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(Popups(), 1);
    EXPECT_EQ(OptionsManager::GetGFXQuality(), 1) << "nothing changes before the answer";
    // Null stands in for the popup, so the one opened above stays open. That is why the count
    // further down is still 1.
    menu->OnDeclineQualityWarning(nullptr);
    EXPECT_EQ(OptionsManager::GetGFXQuality(), 1);
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[2]->isOn());

    OptionsManager::ConfirmQuality(2, true);
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(Popups(), 1) << "High while High shows no popup";
}

TEST_F(OptionsPanel, ZenModeIsStoredAtOnceAndItsShineFollowsTheToggle) {
    menu->OnOpen();
    StepFrames(1);
    zen->SetIsOn(true);
    EXPECT_TRUE(OptionsManager::zenMode);
    EXPECT_EQ(Prefs::GetInt(OptionsManager::PREF_ZEN), 1);
    // Index 0 is the toggle's own picture and index 1 the shine, the order in which the fixture
    // made them.
    EXPECT_TRUE(zen->GetComponentsInChildren<Image>()[1]->enabled());
    zen->SetIsOn(false);
    EXPECT_FALSE(zen->GetComponentsInChildren<Image>(true)[1]->enabled());
}

}  // namespace
}  // namespace wl::test
