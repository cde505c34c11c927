// The consent dialog and the region check of the privacy kit.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputBackend.h"
#include "engine/storage/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "kit/privacy/ConsentDialog.h"
#include "kit/privacy/PrivacyConfig.h"
#include "kit/privacy/RegionCheck.h"
#include "tests/support/HeadlessGame.h"

namespace wl::privacy {
namespace {

// The locale is asked only when the zone names no place, and when neither names a country the
// region stays Unknown rather than counting as outside.
TEST(PrivacyRegion, TheTimeZoneDecidesThenTheLocalesCountry) {
    struct Case {
        const char* locale;
        const char* zone;
        Region region;
    };
    for (const Case& c : {
             // The zone's prefix alone decides nothing: Atlantic/Canary is inside while
             // Europe/London and Europe/Zurich are outside. A leading colon, as TZ allows, is
             // skipped, and so is what follows the country in a locale, such as ".UTF-8" or
             // "@euro". A language without a country, like "en", does not place anyone.
             Case{"en_US.UTF-8", "Europe/Berlin", Region::InEEA},     // a traveller's locale, the clock's place
             Case{"de_DE.UTF-8", "America/New_York", Region::NotInEEA},
             Case{"", ":Europe/Oslo", Region::InEEA},                  // Norway: EEA, not EU
             Case{"", "Atlantic/Canary", Region::InEEA},
             Case{"fr_FR", "Europe/London", Region::NotInEEA},
             Case{"it_CH.UTF-8", "Europe/Zurich", Region::NotInEEA},
             Case{"pl_PL.UTF-8", "UTC", Region::InEEA},                // no place in the zone: the locale's
             Case{"sv_SE@euro", "Etc/GMT+1", Region::InEEA},
             Case{"ja_JP.UTF-8", "", Region::NotInEEA},
             Case{"C", "UTC", Region::Unknown},
             Case{"en", "", Region::Unknown},
             Case{"", "", Region::Unknown},
         }) {
        EXPECT_EQ(RegionCheck::Classify(c.locale, c.zone), c.region) << c.locale << " / " << c.zone;
    }
}

class PrivacyDialog : public test::HeadlessGame {
protected:
    // Two rows that differ in one point: the second has no off text, so the tests can see what a
    // row shows in its place.
    static ConsentDialogContent Content() {
        ConsentDialogContent c;
        c.text = "Choose.";
        c.toggles = {{"advertising-toggle", "Ads", "ads on", "ads off"}, {"tp-analytics-toggle", "Stats", "stats on", ""}};
        return c;
    }
};

TEST_F(PrivacyDialog, TogglesStartOffAndTheSaveButtonReportsEachOnceAndCloses) {
    ConsentDialog& dialog = ConsentDialog::Open(Content(), false);
    // The dialog is gone once it closes, and the plain reference must not be used after that. This
    // Ref turns false instead, so it is what the test asks at the end.
    Ref<ConsentDialog> ref = &dialog;
    StepFrames(2);
    ConsentToggle* ads = dialog.FindToggle("advertising-toggle");
    ConsentToggle* stats = dialog.FindToggle("tp-analytics-toggle");
    ASSERT_TRUE(ads && stats);
    // An id that the content does not list gives null, so callers have to check.
    EXPECT_EQ(dialog.FindToggle("notification-toggle"), nullptr);
    EXPECT_FALSE(ads->isOn());
    EXPECT_FALSE(stats->isOn());
    EXPECT_EQ(ads->description->text(), "ads off");
    EXPECT_EQ(stats->description->text(), "stats on") << "a row without an off text keeps its text";
    // Switching the toggle itself must also change the row's description, without a further call.
    ads->toggle->SetIsOn(true);
    EXPECT_EQ(ads->description->text(), "ads on");

    int completions = 0;
    ConsentDialog::Results seen;
    // The handler copies the results because they are read after the dialog has closed.
    dialog.completed.Add(Delegate<ConsentDialog&, const ConsentDialog::Results&>::FromCallable(
        [&](ConsentDialog&, const ConsentDialog::Results& r) {
            ++completions;
            seen = r;
        }));
    // The false given to Open makes Dismiss refuse, and the dialog has to stay usable for the
    // presses below.
    EXPECT_FALSE(dialog.Dismiss()) << "not dismissible";
    dialog.confirmButton->Press();
    // The second press comes before any frame has passed, while the dialog object still exists. It
    // must not report the choices again.
    dialog.confirmButton->Press();
    StepFrames(1);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->at("advertising-toggle"), true);
    // A toggle nobody touched is reported as false, not left out, so the receiver finds a value
    // for each row.
    EXPECT_EQ(seen->at("tp-analytics-toggle"), false);
    EXPECT_FALSE(ref) << "closed";
    // The count of open dialogs is shared by all of them and has to return to zero on closing.
    EXPECT_EQ(ConsentDialog::open, 0);
}

TEST_F(PrivacyDialog, ADialogWithoutTogglesReportsNoValues) {
    ConsentDialog& dialog = ConsentDialog::Open({}, true);
    // Starts false, so a handler that is never called fails the test too. Without toggles the
    // results are an empty optional, which differs from a map with no entries.
    bool absent = false;
    dialog.completed.Add(Delegate<ConsentDialog&, const ConsentDialog::Results&>::FromCallable(
        [&](ConsentDialog&, const ConsentDialog::Results& r) { absent = !r.has_value(); }));
    dialog.Confirm();
    EXPECT_TRUE(absent);
}

TEST_F(PrivacyDialog, ThePrivacyNoticeOpensInAScrollViewWithTheShippedText) {
    ConsentDialog& dialog = ConsentDialog::Open(Content(), false);
    dialog.noticeButton->Press();
    StepFrames(2);
    ASSERT_TRUE(dialog.notice);
    ASSERT_TRUE(dialog.noticeText);
    EXPECT_NE(dialog.noticeText->text().find("Game analytics"), std::string::npos);
    EXPECT_NE(dialog.noticeText->text().find("30 days"), std::string::npos);
    EXPECT_TRUE(dialog.notice->GetComponentInChildren<ScrollRect>() != nullptr);
    EXPECT_GT(dialog.noticeText->preferredHeight(), 1400.0f) << "the shipped notice is longer than its view";
    // A page shorter than its text would cut off the end, and no scrolling could reach it.
    EXPECT_GE(dialog.noticeText->rectTransform().rect().height, dialog.noticeText->preferredHeight())
        << "its page holds all of it, to scroll through";
    // Counts the dialog's direct children by name, because dialog.notice points at one notice only
    // and would not reveal a second.
    const auto notices = [&] {
        int n = 0;
        for (const Transform* child : dialog.transform().children()) n += child->sceneObject().name == "Privacy Notice";
        return n;
    };
    dialog.OpenNotice();
    EXPECT_EQ(notices(), 1) << "a second press opens no second notice";
    dialog.CloseNotice();
    // The notice is looked for only after a frame has passed since closing.
    StepFrames(1);
    EXPECT_FALSE(dialog.notice);
}

// Without a pointer the notice is read with the arrow keys (a gamepad's
// d-pad): Down scrolls towards its end, which it reaches, Up back to the top.
TEST_F(PrivacyDialog, TheArrowKeysScrollThePrivacyNoticeFromTopToEnd) {
    ConsentDialog& dialog = ConsentDialog::Open(Content(), false);
    dialog.OpenNotice();
    StepFrames(2);
    ScrollRect* scroll = dialog.notice->GetComponentInChildren<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // Each press holds the key for one frame and releases it for one, so repeated presses stay
    // separate. The 30 frames afterwards give the scrolling time to come to rest before the
    // position is read.
    const auto press = [&](KeyCode key, int times) {
        for (int i = 0; i < times; ++i) {
            InputBackend::Key(key, true);
            StepFrames(1);
            InputBackend::Key(key, false);
            StepFrames(1);
        }
        StepFrames(30);
    };
    // The vertical position runs from 1 at the top to 0 at the end, so scrolling down makes it
    // smaller.
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-3f) << "it opens at the top";
    press(KeyCode::DownArrow, 1);
    const float once = scroll->normalizedPosition().y;
    EXPECT_LT(once, 0.99f);
    EXPECT_GT(once, 0.5f) << "a step, not the whole way";
    press(KeyCode::DownArrow, 60);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-3f) << "the end is reached";
    press(KeyCode::UpArrow, 60);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-3f);
}

TEST_F(PrivacyDialog, TheOptOutLinkIsGivenOnlyOnlineAndWhenThereIsOne) {
    std::string link, failure;
    // Both strings are emptied first, so what they hold afterwards comes from this call alone. The
    // answer is read with no frame stepped in between, which requires the callbacks to run before
    // FetchOptOutLink returns.
    const auto fetch = [&] {
        link.clear();
        failure.clear();
        PrivacyConfig::FetchOptOutLink([&](const std::string& l) { link = l; }, [&](const std::string& e) { failure = e; });
    };
    // A missing link counts as a failure with a message, not as a success with an empty link.
    fetch();
    EXPECT_EQ(link, "") << "the shipped settings have no opt-out page";
    EXPECT_NE(failure, "");
    EXPECT_EQ(PrivacyConfig::Get().supportEmail, "support@wakeline.example");
    PrivacyConfig config;
    config.optOutLink = "https://example.org/opt-out";
    // Replaces the settings that Get returned above, so the support address is checked before
    // this.
    PrivacyConfig::Use(config);
    fetch();
    EXPECT_EQ(link, "https://example.org/opt-out");
    // The link is still set here, so only the missing connection can be the reason for the
    // failure.
    Application::internetReachable = false;
    fetch();
    EXPECT_EQ(link, "");
    EXPECT_NE(failure.find("internet"), std::string::npos);
}

// Callers can rely on Start returning before their callback runs. The answer arrives through Poll,
// which has to be called again until it does.
TEST_F(PrivacyDialog, TheRegionCheckAnswersOnALaterPollNotAtStart) {
    bool answered = false;
    RegionCheck::Start([&](Region) { answered = true; });
    EXPECT_FALSE(answered);
    // The limit keeps the test from waiting forever if no answer comes. Which region is reported
    // is not checked, only that one is.
    EXPECT_TRUE(StepUntil([&] {
        RegionCheck::Poll();
        return answered;
    }, 100000));
}

}  // namespace
}  // namespace wl::privacy
