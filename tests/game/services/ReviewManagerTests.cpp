// The review prompt in the shipped game: from the third load of the game
// scene on, the rating dialog asks until the player rates; the pilot answers
// it as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/run/RunStats.h"
#include "game/services/ReviewManager.h"
#include "game/ui/PopupComponents.h"
#include "kit/review/RatingDialog.h"
#include "kit/review/StoreReview.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

using review::RatingAction;
using review::StoreReview;

// Seconds in a day, added to the test's clock to pass the dialog's waiting time.
constexpr double DAY = 24 * 3600.0;

// Stands in for the system's link opening: it notes each address and reports success, so no
// browser starts during the tests. The error text is left untouched.
class RecordingOpener : public review::LinkOpener {
public:
    bool Open(const std::string& url, std::string*) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class ReviewPrompt : public ServicesGame {
protected:
    // Consent and the opener are in place before a test boots the game. The opener member is
    // initialised before this body runs, although it is declared further down.
    ReviewPrompt() {
        GrantConsent();
        StoreReview::UseLinkOpener(opener);
    }
    // Boots and loads "Main" until the third load, where the request comes.
    void BootToThirdLoad() {
        // Boot is the first load and the two reloads are the second and third. The check between
        // them shows that the request does not come one load early.
        Boot();
        ReloadMain();
        EXPECT_FALSE(StoreReview::dialog()) << "the second load asks nothing";
        ReloadMain();
    }
    // Presses the dialog's button for the answer and runs two frames for it to take effect. With
    // no dialog open it fails and presses nothing.
    void Choose(RatingAction action) {
        ASSERT_TRUE(StoreReview::dialog());
        StoreReview::dialog()->ButtonFor(action)->Press();
        StepFrames(2);
    }
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

TEST_F(ReviewPrompt, TheThirdLoadAsksAndRateOpensTheConfiguredStorePageAndEndsTheRequests) {
    BootToThirdLoad();
    ASSERT_TRUE(StoreReview::dialog());
    // The event carries the number of the load that asked, here 3.
    EXPECT_EQ(Sent("reviewRequested"), std::vector<float>{3});
    Choose(RatingAction::Rate);
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://wakeline.example/rate"});
    Prefs::ResetStatics();  // what a launch after a crash would read
    EXPECT_EQ(Prefs::GetInt(ReviewManager::HAS_REVIEWED), 1) << "written to disk at once";
    EXPECT_EQ(Sent("reviewGiven"), std::vector<float>{4});
    // Weeks later, past the dialog's own limit: nothing is sent or shown.
    now += 30 * DAY;
    sent.clear();
    ReloadMain();
    EXPECT_FALSE(StoreReview::dialog());
    EXPECT_TRUE(Sent("reviewRequested").empty());
    // Asking directly must be refused as well, so the stored rating is respected on both paths and
    // not just on a scene load.
    ReviewManager::RequestReview();
    EXPECT_FALSE(StoreReview::dialog());
    EXPECT_TRUE(Sent("reviewRequested").empty());
}

TEST_F(ReviewPrompt, RefuseAndLaterLeaveTheRequestsGoingAndTheDialogsLimitSpacesThem) {
    BootToThirdLoad();
    Choose(RatingAction::Refuse);
    EXPECT_EQ(Prefs::GetInt(ReviewManager::HAS_REVIEWED), 0);
    // The next load asks again; the dialog itself waits out its seven days.
    ReloadMain();
    // One request came on the third load and one on the fourth. The event is sent even when the
    // dialog then holds itself back, so the number of events is not the number of dialogs shown.
    EXPECT_EQ(Sent("reviewRequested").size(), 2u);
    EXPECT_FALSE(StoreReview::dialog());
    // Eight days is one more than the dialog's limit of seven, so the next load may show it again.
    now += 8 * DAY;
    ReloadMain();
    ASSERT_TRUE(StoreReview::dialog());
    Choose(RatingAction::Postpone);
    EXPECT_EQ(Prefs::GetInt(ReviewManager::HAS_REVIEWED), 0);
    EXPECT_TRUE(opener->opened.empty());
}

// Asking for feedback opens a popup with the address and does not count as a rating, so later
// requests stay possible.
TEST_F(ReviewPrompt, FeedbackAnswersWithTheSupportAddress) {
    BootToThirdLoad();
    Choose(RatingAction::Feedback);
    ASSERT_TRUE(PopupManager::IsOpen(ReviewManager::FEEDBACK_TITLE));
    EXPECT_NE(ReviewManager::FeedbackText().find("support@wakeline.example"), std::string::npos);
    EXPECT_EQ(Prefs::GetInt(ReviewManager::HAS_REVIEWED), 0);
}

TEST_F(ReviewPrompt, NothingIsAskedBeforeTheComponentWasEverCreatedOnThisDevice) {
    ASSERT_EQ(Prefs::GetInt(ReviewManager::NOT_FIRST_OPEN), 0);
    // The game has not booted, so the test listens to the events itself; otherwise the empty list
    // below would prove nothing.
    events = AnalyticsManager::sent.Connect([this](const AnalyticsEvent& e) { sent.push_back(e); });
    ReviewManager::RequestReview();
    EXPECT_FALSE(StoreReview::dialog());
    EXPECT_TRUE(sent.empty());
    // The game scene creates it, which marks the device.
    Boot();
    EXPECT_EQ(Prefs::GetInt(ReviewManager::NOT_FIRST_OPEN), 1);
}

TEST_F(ReviewPrompt, NeverDuringARun) {
    Boot();
    WaitForMenu();
    // The request is made once a run is really being played, since pressing start alone does not
    // mean that play has begun.
    FindObjectOfType<MainMenu>()->startButton->Press();
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }));
    ReviewManager::RequestReview();
    EXPECT_FALSE(StoreReview::dialog());
}

TEST_F(ReviewPrompt, ThePilotAnswersTheDialogWithLaterAndPlaysOn) {
    // The counter is preset because Boot adds its own load: 2 becomes 3, which is the load that
    // asks, without two reloads.
    GameManager::mainMenuLoadedCount = 2;  // this load is the third
    Boot(/*autoplay=*/true);
    ASSERT_TRUE(StoreReview::dialog());
    // The run can finish only if the pilot gets past the dialog. The limit is 1,200 frames.
    ASSERT_TRUE(StepUntil([] { return RunStats::totals.runs >= 1; }, 20 * 60));
    EXPECT_FALSE(StoreReview::dialog());
    EXPECT_EQ(Prefs::GetInt(ReviewManager::HAS_REVIEWED), 0);
    EXPECT_TRUE(opener->opened.empty());
}

// Each case has one fault, and the first problem reported must name it. The cases run from broken
// JSON, through a wrong top-level shape and a missing field, to values of the wrong kind.
TEST(ReviewConfig, TheStorePageMustBeAWebAddressAndTheSupportAddressAnEmailAddress) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"{", "review.json: "},
        {"[]", "expected an object"},
        {R"({"supportAddress": "a@b.example"})", "storePage: expected a text"},
        {R"({"storePage": "file:///etc/passwd", "supportAddress": "a@b.example"})", "storePage: expected an http"},
        {R"({"storePage": "https://x.example", "supportAddress": "nobody"})", "supportAddress: expected an e-mail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder dir;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before LoadConfig reads it.
        std::ofstream(dir.path() / "review.json") << c.text;
        const auto problems = ReviewManager::LoadConfig(dir.path() / "review.json");
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(c.says), std::string::npos) << problems.front();
    }
    // Loaded after the broken files, the shipped one must give no problems and set the store page,
    // whatever the failed loads left behind.
    EXPECT_TRUE(ReviewManager::LoadConfig(ReviewManager::ConfigPath()).empty()) << "the shipped file";
    EXPECT_EQ(ReviewManager::storePage, "https://wakeline.example/rate");
}

}  // namespace
}  // namespace wl::test
