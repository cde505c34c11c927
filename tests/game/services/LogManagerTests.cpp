// Log popups in the shipped game: errors become popups for a tester in a
// --dev session, at most four at once, and a decline silences them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/run/RunStats.h"
#include "game/services/LogManager.h"
#include "game/ui/PopupComponents.h"
#include "tests/game/services/ServicesFixture.h"

namespace wl::test {
namespace {

// Logs real errors into a booted game and looks at the popups from two sides: Shown() follows the
// log manager's own list, while OpenWithTitle() searches whatever the popup manager has open.
// Console output is off for the life of the fixture and is switched on again in the destructor.
class LogPopups : public ServicesGame {
protected:
    // The errors these tests log are the point, not news.
    LogPopups() { Log::SetConsoleEnabled(false); }
    ~LogPopups() override { Log::SetConsoleEnabled(true); }
    // The development flag has to be set before Boot(), since it decides whether the log manager
    // comes up with its popups disabled.
    void BootAsTester(bool dev = true) {
        Application::isDevelopmentBuild = dev;
        Boot();
        WaitForMenu();
        ASSERT_TRUE(LogManager::Instance);
    }
    // The log popups on screen (not closing), oldest first.
    std::vector<PopupComponents*> Shown() {
        std::vector<PopupComponents*> out;
        for (const Ref<SceneObject>& p : LogManager::Instance->popups) {
            // The list can hold Refs whose popup has already been destroyed, and these test false.
            if (!p) continue;
            auto* parts = p->GetComponentInChildren<PopupComponents>();
            if (parts && !parts->closing) out.push_back(parts);
        }
        return out;
    }
    // A match at position 0 means the title starts with the prefix, so "Log " finds both "Log
    // Error" and "Log Exception".
    static int OpenWithTitle(const std::string& prefix) {
        int n = 0;
        for (const Ref<SceneObject>& p : PopupManager::Instance->openPopups) {
            if (!p) continue;
            auto* parts = p->GetComponentInChildren<PopupComponents>();
            if (parts && !parts->closing && parts->title->text().rfind(prefix, 0) == 0) ++n;
        }
        return n;
    }
};

TEST_F(LogPopups, OnlyErrorsAndExceptionsAreCapturedWithTheirTypeInTheTitle) {
    BootAsTester();
    Log::Info("an info line");
    Log::Warning("a warning");
    StepFrames(2);
    EXPECT_EQ(OpenWithTitle("Log "), 0);
    Log::Exception("the store failed", "at StoreManager::Buy\nat Button::Press");
    StepFrames(2);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title->text(), "Log Exception");
    // The message and the stack trace are joined by a line break. An error without a trace keeps
    // that break, which is why later tests expect "error 5\n".
    EXPECT_EQ(shown[0]->text->text(), "the store failed\nat StoreManager::Buy\nat Button::Press");
    EXPECT_EQ(shown[0]->text->alignment(), TextAlignment::Left);
    EXPECT_FLOAT_EQ(shown[0]->text->fontSize(), 50);
    EXPECT_TRUE(shown[0]->confirm && shown[0]->decline);
    Log::Error("x");
    StepFrames(2);
    // The exception's popup is still open, so the new one is the last in the list.
    EXPECT_EQ(Shown().back()->title->text(), "Log Error");
}

TEST_F(LogPopups, AFifthErrorWaitsUntilOneOfTheFourIsConfirmed) {
    BootAsTester();
    for (int i = 1; i <= 5; ++i) Log::Error("error " + std::to_string(i));
    StepFrames(5);
    ASSERT_EQ(Shown().size(), 4u);
    EXPECT_EQ(LogManager::Instance->popupQueue.size(), 1u);
    // Confirms the second popup, "error 2". That frees one of the four places, and the waiting
    // "error 5" takes it at the end of the list.
    Shown()[1]->confirm->Press();
    StepFrames(2);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown.back()->text->text(), "error 5\n");
    EXPECT_TRUE(LogManager::Instance->popupQueue.empty());
}

TEST_F(LogPopups, ADeclineClosesEveryLogPopupAndSilencesTheRest) {
    BootAsTester();
    // Six errors fill the four places and leave two in the queue. The decline does not empty the
    // queue, so the later error makes it three.
    for (int i = 1; i <= 6; ++i) Log::Error("error " + std::to_string(i));
    StepFrames(2);
    Shown()[2]->decline->Press();
    StepFrames(60);
    EXPECT_EQ(OpenWithTitle("Log "), 0);
    EXPECT_TRUE(LogManager::disablePopups);
    Log::Error("later");
    // Sixty frames are ample for a queued popup to appear if the silence did not hold.
    StepFrames(60);
    EXPECT_EQ(OpenWithTitle("Log "), 0);
    EXPECT_EQ(LogManager::Instance->popupQueue.size(), 3u) << "errors 5 and 6, and the later one, wait unseen";
}

TEST_F(LogPopups, OutsideADevelopmentSessionTheyWaitSilencedAndTheQueueKeepsTheNewestHundred) {
    BootAsTester(/*dev=*/false);
    ASSERT_TRUE(LogManager::disablePopups);
    // With room for 100, the 150 errors push out the 50 oldest, so "error 51" is the first one
    // kept.
    for (int i = 1; i <= 150; ++i) Log::Error("error " + std::to_string(i));
    StepFrames(2);
    EXPECT_EQ(OpenWithTitle("Log "), 0);
    EXPECT_EQ(LogManager::Instance->popupQueue.size(), LogManager::MAX_QUEUE);
    // Switched on, the first popup shown is the oldest kept and says what went.
    LogManager::disablePopups = false;
    StepFrames(2);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(Shown()[0]->text->text(), "50 older messages were dropped while the queue was full.\n\nerror 51\n");
    StepFrames(5);
    // The note about dropped messages belongs to the first popup alone. The second shows its plain
    // text.
    EXPECT_EQ(Shown()[1]->text->text(), "error 52\n");
}

TEST_F(LogPopups, ThePilotConfirmsThemAndPlaysOn) {
    Application::isDevelopmentBuild = true;
    Boot(/*autoplay=*/true);
    // Six errors are more than the four places, so the last two can be seen only if the pilot
    // answers earlier ones.
    for (int i = 1; i <= 6; ++i) Log::Error("error " + std::to_string(i));
    ASSERT_TRUE(StepUntil([] { return RunStats::totals.runs >= 1; }, 40 * 60));
    EXPECT_EQ(OpenWithTitle("Log "), 0);
    EXPECT_TRUE(LogManager::Instance->popupQueue.empty()) << "each one read and confirmed";
    // Still false, so the queue was emptied by confirming. A decline would have set the flag.
    EXPECT_FALSE(LogManager::disablePopups);
}

}  // namespace
}  // namespace wl::test
