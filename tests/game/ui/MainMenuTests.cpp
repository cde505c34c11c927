/*
 * Loads the menu scene beside a run controller and plays the player's part in it: presses buttons,
 * moves sliders, steps time and reads back states, positions and sounds. The fixture looks the
 * menu up after a first frame and counts the runs that get started. Waits within a test add up, so
 * each look depends on those before it. Delays are mostly checked by one look shortly before the
 * expected moment and one shortly after. Sound is checked through a device that notes clips
 * instead of playing them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scenes/MenuScene.h"
#include "engine/anim/Animator.h"
#include "game/economy/TemporaryUpgrade.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionsMenu.h"
#include "tests/game/RunFixture.h"

namespace wl::test {
namespace {

// Keeps the clips it is asked to play.
class ClipRecorder : public AudioDevice {
public:
    using Clips = std::vector<std::shared_ptr<const AudioClip>>;
    // Shared, because the recorder itself is moved into Audio: the test keeps its own pointer to
    // the list and can still clear and read it afterwards.
    std::shared_ptr<Clips> played = std::make_shared<Clips>();
    bool Open(std::string&) override { return true; }
    VoiceId Start(const VoiceParams& p) override {
        played->push_back(p.clip);
        // The id is the new length of the list, so the first voice gets 1. Clearing the list makes
        // the ids start at 1 again.
        return static_cast<VoiceId>(played->size());
    }
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void SetPaused(VoiceId, bool) override {}
    bool IsPlaying(VoiceId) const override { return true; }
};

// The loudest sample of a clip, 0 to 1; 0 for a placeholder.
float Peak(const AudioClip& clip) {
    float peak = 0;
    // The samples are a variant, and get_if gives null for a type it does not hold, so at most one
    // of the two loops runs and any other content leaves the peak at 0.
    if (const auto* f = std::get_if<std::vector<float>>(&clip.samples()))
        for (float s : *f) peak = std::max(peak, std::abs(s));
    // Dividing by 32768 puts both formats on one scale: -32768 gives exactly 1, 16384 gives 0.5.
    if (const auto* i = std::get_if<std::vector<std::int16_t>>(&clip.samples()))
        for (std::int16_t s : *i) peak = std::max(peak, std::abs(static_cast<float>(s)) / 32768.0f);
    return peak;
}

class Menu : public RunFixture {
protected:
    Menu() {
        MenuScene::Register();
        GameManager& gm = MakeController();
        gm.MainMenuScene = MenuScene::NAME;
        SceneManager::LoadScene(MenuScene::NAME, LoadSceneMode::Additive);
        StepFrames(1);
        gm.MainMenuScene = MenuScene::NAME;
        menu = FindObjectOfType<MainMenu>();
        starts = GameManager::OnStartGame.Connect([this] { ++runs; });
    }
    bool MenuLoaded() { return SceneManager::GetSceneByName(MenuScene::NAME).isLoaded(); }
    MainMenu* menu = nullptr;
    int runs = 0;
    // The connected lambda writes to this fixture, so the connection must not outlive it; as the
    // last member it is destroyed before the others.
    ScopedConnection starts;
};

TEST_F(Menu, BecomesReadyAfterTheFadeAndHandsOverAtTheSetTimesAfterStart) {
    ASSERT_NE(menu, nullptr);
    // Ready is due at 0.85 x 0.5 + 1 = 1.425 s; the looks at 1.35 s and 1.5 s lie on either side
    // of it.
    StepSeconds(1.35f);
    EXPECT_FALSE(MainMenu::ready);
    StepSeconds(0.15f);
    EXPECT_TRUE(MainMenu::ready) << "0.85 x 0.5 s + 1 s after it became active";
    menu->startButton->Press();
    // The waits add up from the press: 2.25 and 2.35 s around the hand-over at 2.3, 4.5 and 4.65 s
    // around the hiding at 4.6, then 7.05 s, past the unloading at 6.9. Changing one wait shifts
    // all the later looks.
    StepSeconds(2.25f);
    EXPECT_EQ(runs, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(runs, 1) << "handed over at 2.3 s";
    EXPECT_TRUE(GameManager::Instance->playing);
    StepSeconds(2.15f);
    EXPECT_TRUE(menu->sceneObject().activeSelf());
    StepSeconds(0.15f);
    EXPECT_FALSE(menu->sceneObject().activeSelf()) << "hidden at 4.6 s";
    EXPECT_TRUE(MenuLoaded());
    StepSeconds(2.4f);
    EXPECT_FALSE(MenuLoaded()) << "unloaded at 6.9 s";
    EXPECT_EQ(runs, 1);
}

TEST_F(Menu, AStartPressedBeforeTheMenuIsReadyStillStartsARunAndButtonsThenIgnorePresses) {
    menu->startButton->Press();
    menu->startButton->Press();
    EXPECT_FALSE(MainMenu::ready);
    // Three seconds outlast the 2.3 s hand-over, so a second run caused by the second press would
    // show in the count.
    StepSeconds(3);
    EXPECT_EQ(runs, 1);
    Button* store = nullptr;
    for (Transform* c : menu->buttons->transform().children())
        if (c->sceneObject().name == "Store") store = c->sceneObject().GetComponent<Button>();
    ASSERT_NE(store, nullptr);
    PointerEventData click;
    // The click goes through the button's own pointer handler, not menu->OnClickStore, because it
    // is the button that has to ignore it.
    store->OnPointerClick(click);
    EXPECT_FALSE(menu->store->activeSelf());
}

// An open panel sends the upgrade bar wholly past the window's right edge,
// in portrait as in a wide window; a second open while it slides sends it
// further, and the close brings it back.
TEST_F(Menu, EachOpenPanelMovesTheUpgradeBarOutAndAnyCloseBringsItBack) {
    RectTransform& bar = *menu->upgradeBar;
    const auto leftEdge = [&bar] {
        float left = bar.GetCorners()[0].x;
        for (const Vector2& c : bar.GetCorners()) left = std::min(left, c.x);
        return left;
    };
    for (const Vector2 size : {Vector2{1080, 1920}, Vector2{1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y));
        StepSeconds(2);
        const float x = bar.anchoredPosition().x;
        EXPECT_FLOAT_EQ(x, -20);
        menu->OnClickStore();
        StepSeconds(1.1f);
        EXPECT_GE(leftEdge(), static_cast<float>(Screen::width())) << "no part of the bar in view";
        const float out = bar.anchoredPosition().x;
        menu->OnClickStore();
        StepSeconds(1.1f);
        EXPECT_FLOAT_EQ(bar.anchoredPosition().x, x);

        menu->OnClickInventory();
        // Two frames leave the inventory's slide hardly begun when the store opens. If the store's
        // move replaced the first one, the bar would end at the one-panel position and the
        // comparison with it would fail.
        StepFrames(2);
        menu->OnClickStore();
        StepSeconds(1.1f);
        EXPECT_GT(bar.anchoredPosition().x, out) << "the moves add up";
        EXPECT_TRUE(menu->store->activeSelf());
        EXPECT_TRUE(menu->inventory->activeSelf());
        // The inventory stays open here: closing the store alone takes the bar all the way back to
        // -20, not just back by one panel's share.
        menu->OnClickStore();
        StepSeconds(1.1f);
        EXPECT_FLOAT_EQ(bar.anchoredPosition().x, -20);
        EXPECT_FALSE(menu->store->activeSelf());
        menu->OnClickInventory();
        StepSeconds(1.1f);
    }
}

// The upgrade bar's video offer says what it gives beside its coin, every
// word of it inside the bar and clear of the coin's ring.
TEST_F(Menu, TheDoubleCoinsOfferSaysWhatItGivesClearOfItsCoin) {
    StepSeconds(3);
    TemporaryUpgrade* offer = FindObjectOfType<TemporaryUpgrade>();
    ASSERT_NE(offer, nullptr);
    struct Box {
        float left, bottom, right, top;
        // Equal coordinates count as inside but not as overlapping: a box that ends at x = 10 and
        // one that starts at 10 are clear of each other.
        bool Inside(const Box& o) const { return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top; }
        bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    };
    const auto boxOf = [](RectTransform& rt) {
        const auto c = rt.GetCorners();
        Box b{c[0].x, c[0].y, c[0].x, c[0].y};
        for (const Vector2& p : c) b = {std::min(b.left, p.x), std::min(b.bottom, p.y), std::max(b.right, p.x), std::max(b.top, p.y)};
        return b;
    };
    RectTransform* ring = nullptr;
    for (RectTransform* rt : offer->GetComponentsInChildren<RectTransform>(true))
        if (rt->sceneObject().name == "Ring") ring = rt;
    ASSERT_NE(ring, nullptr);
    const Box bar = boxOf(*menu->upgradeBar);
    std::string words;
    for (Text* t : offer->GetComponentsInChildren<Text>()) {
        if (t == offer->timeLabel.get() || t->text().empty()) continue;  // the time shows only once it runs
        SCOPED_TRACE(t->text());
        // Joined with spaces, so a phrase split over two labels is still found below.
        words += t->text() + " ";
        const Box text = boxOf(t->rectTransform());
        EXPECT_TRUE(text.Inside(bar));
        EXPECT_FALSE(text.Overlaps(boxOf(*ring))) << "clear of the coin";
    }
    EXPECT_NE(words.find("\u00d72 coins"), std::string::npos) << words;
    EXPECT_NE(words.find("5 min"), std::string::npos) << words;

    // Once the upgrade runs, the time left pops out beside the words, not over them.
    offer->ActiveUI();
    StepSeconds(1.2f);
    ASSERT_TRUE(offer->timePanel);
    const Box time = boxOf(*offer->timePanel);
    EXPECT_TRUE(time.Inside(bar));
    for (Text* t : offer->GetComponentsInChildren<Text>())
        if (t != offer->timeLabel.get()) {
            EXPECT_FALSE(time.Overlaps(boxOf(t->rectTransform()))) << t->text();
        }
}

TEST_F(Menu, StartEndsTheIdleAnimationAndTucksAwayAnIdleTemporaryOffer) {
    ASSERT_NE(menu->animator.get(), nullptr);
    StepSeconds(2);
    EXPECT_TRUE(menu->animator->IsInState("Idle"));
    TemporaryUpgrade* offer = FindObjectOfType<TemporaryUpgrade>();
    ASSERT_NE(offer, nullptr);
    const float x = RectTransform::Of(offer->sceneObject()).anchoredPosition().x;
    menu->startButton->Press();
    // No frame has been stepped since the press, so the press itself has to stop the animation.
    EXPECT_FALSE(menu->animator->enabled());
    EXPECT_FALSE(menu->animator->GetBool(MainMenu::IDLE_PARAMETER));
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(RectTransform::Of(offer->sceneObject()).anchoredPosition().x, x + 500);
}

TEST_F(Menu, TheOptionsButtonOpensThePanelReadyAndClosesItThroughItsOwnClose) {
    StepSeconds(2);
    menu->OnClickOptions();
    StepFrames(1);
    EXPECT_EQ(OptionsMenu::state, OptionsState::Ready);
    menu->OnClickOptions();
    EXPECT_EQ(OptionsMenu::state, OptionsState::Closed);
    // The state turns Closed within the click, while the object stays active until the shrinking
    // ends. 0.4 s lies between the two durations, so the slower one would fail here.
    StepSeconds(0.4f);
    EXPECT_FALSE(menu->options->activeSelf()) << "shrunk away in 0.35 s, not the 0.65 s of the other panels";
}

TEST_F(Menu, MovingTheEffectSliderPreviewsAnAudibleEffectOnThePanelsSource) {
    auto recorder = std::make_unique<ClipRecorder>();
    const auto played = recorder->played;
    Audio::SetDevice(std::move(recorder));
    StepSeconds(2);
    menu->OnClickOptions();
    StepFrames(1);
    OptionsMenu* options = FindObjectOfType<OptionsMenu>();
    ASSERT_NE(options, nullptr);
    // Drops clips that opening the menu and the panel may have started, so the count below is the
    // slider's alone.
    played->clear();
    options->sfxSlider->SetValue(0.6f);
    StepSeconds(1.2f);
    ASSERT_EQ(played->size(), 1u) << "one preview for one move of the slider";
    EXPECT_EQ(options->audioSource->playingOneShots(), 1) << "on the panel's own source";
    const AudioClip& preview = *played->front();
    EXPECT_GT(Peak(preview), 0.05f) << preview.name() << " is heard";
    EXPECT_LT(preview.length(), 3.0f) << "an effect, not a music theme";
}

// The volume sliders' fill and handle sit on their track at every value:
// sizes added to the anchored area once made the fill overhang the panel.
TEST_F(Menu, TheVolumeSlidersFillAndHandleStayOnTheTrack) {
    menu->OnClickOptions();
    StepSeconds(1);
    OptionsMenu* options = FindObjectOfType<OptionsMenu>();
    ASSERT_NE(options, nullptr);
    for (Slider* slider : {options->musicSlider.get(), options->sfxSlider.get()}) {
        ASSERT_NE(slider, nullptr);
        for (float v : {0.0f, 0.4f, 1.0f}) {
            slider->SetValue(v);
            const Vector2 track = RectTransform::Of(slider->sceneObject()).size();
            const Vector2 fill = slider->fillRect()->size();
            // The fill's width is the track's width times the value: a track 300 wide gives 120 at
            // 0.4, and at 0 the fill has no width.
            EXPECT_NEAR(fill.x, track.x * v, 0.5f) << v;
            EXPECT_NEAR(fill.y, track.y, 0.5f);
            const Vector2 handle = slider->handleRect()->size();
            EXPECT_NEAR(handle.x, handle.y, 0.5f) << "a round handle";
        }
    }
}

}  // namespace
}  // namespace wl::test
