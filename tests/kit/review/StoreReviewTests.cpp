// The store rating prompt's own limits, its dialog's four choices, and the
// store page "Rate" opens (only ever a web address, as one argument).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/WallClock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "kit/review/LinkOpener.h"
#include "kit/review/RatingDialog.h"
#include "kit/review/StoreReview.h"
#include "tests/support/HeadlessGame.h"

namespace wl::review {
namespace {

// Stands in for the desktop: Open keeps every address it is given and succeeds while `fail` is
// empty. A non-empty `fail` makes it return false with that text as the problem, and the address
// is recorded either way.
class RecordingOpener : public LinkOpener {
public:
    bool Open(const std::string& url, std::string* problem) override {
        opened.push_back(url);
        if (!fail.empty() && problem) *problem = fail;
        return fail.empty();
    }
    std::vector<std::string> opened;
    std::string fail;
};

// Keeps each argument vector without launching anything, so a test can see exactly how a command
// was split. Run and Start append to the same list, so it doesn't show which of them was used.
class RecordingRunner : public desktop::CommandRunner {
public:
    desktop::CommandResult Run(const std::vector<std::string>& argv, double) override {
        started.push_back(argv);
        return {};
    }
    bool Start(const std::vector<std::string>& argv, std::string*) override {
        started.push_back(argv);
        return true;
    }
    std::vector<std::vector<std::string>> started;
};

// In seconds, the unit `now` is counted in.
constexpr double DAY = 24 * 3600.0;

class StoreReviewPrompt : public wl::test::HeadlessGame {
protected:
    StoreReviewPrompt() {
        // The clock reads `now` through the fixture, so assigning to it moves time for the
        // prompt's limits without any waiting.
        WallClock::source = [this] { return now; };
        StoreReview::storePage = "https://wakeline.example/rate";
        StoreReview::UseLinkOpener(opener);
    }
    // A dialog still up reports "Later" as it goes, while `chosen` still exists.
    ~StoreReviewPrompt() override {
        if (RatingDialog* d = StoreReview::dialog()) Destroy(d->sceneObject());
        // The frame is stepped inside the destructor body because members are destroyed after it,
        // and the request's callback writes through `this`.
        StepFrames(1);
    }
    // Returns whether the dialog came up; the choice arrives later through the callback, which
    // appends it to `chosen`.
    bool Request() {
        return StoreReview::RequestRating({}, [this](RatingAction a) { chosen.push_back(a); });
    }
    void Press(RatingAction action) {
        // A failed ASSERT_TRUE leaves only this helper and the calling test carries on, so tests
        // still check `chosen` themselves.
        ASSERT_TRUE(StoreReview::dialog());
        StoreReview::dialog()->ButtonFor(action)->Press();
        StepFrames(1);
    }
    double now = 1'800'000'000;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::vector<RatingAction> chosen;
};

TEST_F(StoreReviewPrompt, EachButtonReportsItsChoiceAndTakesTheDialogAway) {
    const RatingAction actions[] = {RatingAction::Postpone, RatingAction::Refuse, RatingAction::Feedback};
    for (const RatingAction a : actions) {
        SCOPED_TRACE(RatingActionName(a));
        // `now` stands still between passes, so the previous showing would hold back the next
        // request if its time were kept.
        Prefs::DeleteKey(StoreReview::LAST_SHOWN_KEY);
        ASSERT_TRUE(Request());
        Press(a);
        EXPECT_EQ(chosen.back(), a);
        EXPECT_FALSE(StoreReview::dialog());
        EXPECT_TRUE(FindObjectsOfType<RatingDialog>().empty());
    }
    // One report per press: a dialog that reported again while being taken away would push the
    // count past three.
    EXPECT_EQ(chosen.size(), 3u);
    EXPECT_TRUE(opener->opened.empty()) << "only Rate opens the store";
}

TEST_F(StoreReviewPrompt, RateOpensTheStorePageAndNoLaterRequestShowsAnything) {
    ASSERT_TRUE(Request());
    Press(RatingAction::Rate);
    EXPECT_EQ(chosen, std::vector<RatingAction>{RatingAction::Rate});
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://wakeline.example/rate"});
    // Far beyond the seven-day wait, so what holds the request is the recorded rating and not the
    // interval.
    now += 400 * DAY;
    EXPECT_EQ(StoreReview::WhyHeld(), StoreReview::Held::Rated);
    EXPECT_FALSE(Request());
    EXPECT_FALSE(StoreReview::dialog());
}

TEST_F(StoreReviewPrompt, AStorePageThatWouldNotOpenCountsAsLaterNotAsRated) {
    opener->fail = "xdg-open is missing";
    ASSERT_TRUE(Request());
    Press(RatingAction::Rate);
    // The callback gets the outcome and not the button: Rate was pressed, but with the page
    // unopened it reports Postpone and RATED_KEY stays unset.
    EXPECT_EQ(chosen, std::vector<RatingAction>{RatingAction::Postpone});
    EXPECT_EQ(Prefs::GetInt(StoreReview::RATED_KEY, 0), 0);
}

TEST_F(StoreReviewPrompt, TheDialogShowsAtMostOnceEverySevenDays) {
    ASSERT_TRUE(Request());
    Press(RatingAction::Postpone);
    // Offsets count from the first showing. The refused tries at 1 second and 6.99 days don't
    // restart the wait, so exactly 7 days shows again. The showing case has to stay last, because
    // it starts a new wait while `shown` keeps the old time.
    const struct {
        double after;
        bool shows;
    } cases[] = {{1, false}, {6.99 * DAY, false}, {7 * DAY, true}};
    const double shown = now;
    for (const auto& c : cases) {
        now = shown + c.after;
        const bool showed = Request();
        EXPECT_EQ(showed, c.shows) << c.after / DAY << " days on";
        if (showed) Press(RatingAction::Postpone);
    }
    // The clock set back before the last showing holds nothing back.
    now = shown - 30 * DAY;
    EXPECT_TRUE(Request());
}

TEST_F(StoreReviewPrompt, NeverDuringARunAndNeverTwiceAtOnce) {
    bool running = true;
    StoreReview::inRun = [&] { return running; };
    EXPECT_EQ(StoreReview::WhyHeld(), StoreReview::Held::InRun);
    EXPECT_FALSE(Request());
    running = false;
    EXPECT_TRUE(Request());
    EXPECT_FALSE(Request());
    EXPECT_EQ(FindObjectsOfType<RatingDialog>().size(), 1u);
}

TEST_F(StoreReviewPrompt, ADialogTakenDownWithoutAChoiceCountsAsLater) {
    ASSERT_TRUE(Request());
    // Destroyed without touching a button, so the Postpone below can only come from the dialog's
    // own teardown.
    Destroy(StoreReview::dialog()->sceneObject());
    StepFrames(1);
    EXPECT_EQ(chosen, std::vector<RatingAction>{RatingAction::Postpone});
    EXPECT_FALSE(StoreReview::dialog());
}

TEST(StoreReviewLinks, OnlyWebAddressesAreOpenedAndEachIsOneArgumentOfXdgOpen) {
    for (const char* good : {"https://wakeline.example/rate", "http://store.example/app?id=1&x=%20"})
        EXPECT_TRUE(IsWebAddress(good)) << good;
    // Covers other schemes, a missing host, a space or line break inside the address, and a
    // leading dash that a command could take for an option.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "https:///x",
                            "https://a b", "https://x.example/\n", "--help", "ftp://x.example"})
        EXPECT_FALSE(IsWebAddress(bad)) << bad;

    auto runner = std::make_shared<RecordingRunner>();
    DesktopLinkOpener opener(runner);
    std::string problem;
    EXPECT_TRUE(opener.Open("https://wakeline.example/rate?a=1;b=2", &problem)) << problem;
    EXPECT_FALSE(opener.Open("file:///etc/passwd", &problem));
    EXPECT_NE(problem.find("not a web address"), std::string::npos);
    // The `;` stays inside a single argument, and the refused file address adds no entry of its
    // own.
    const std::vector<std::vector<std::string>> expected = {{"xdg-open", "https://wakeline.example/rate?a=1;b=2"}};
    EXPECT_EQ(runner->started, expected);
}

}  // namespace
}  // namespace wl::review
