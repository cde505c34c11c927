// The player's consent through the shipped scenes: the first launch's
// dialog, a stored answer applied without asking, a damaged one asked again,
// the options screen's privacy button, and what analytics may send with and
// without consent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputBackend.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameApp.h"
#include "game/economy/EconomyManager.h"
#include "game/scenery/Sun.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppConsent.h"
#include "game/services/MobileServicesManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionsMenu.h"
#include "game/ui/PopupManager.h"
#include "kit/economy/Economy.h"
#include "kit/economy/Wallet.h"
#include "kit/analytics/Recorder.h"
#include "kit/analytics/SocialAppEvents.h"
#include "kit/privacy/ConsentDialog.h"
#include "kit/privacy/MobileServices.h"
#include "kit/privacy/PrivacyConfig.h"
#include "tests/support/Consent.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {
namespace fs = std::filesystem;
using privacy::ConsentDialog;

// The fixture under the scene tests. Overrides of the stored answer (Prefs::DeleteKey,
// Prefs::SetString, StoreConsent) go before Start, because the record is read while the scene
// starts. A test that leaves the preferences alone runs as a returning player with
// RETURNING_PLAYER_CONSENT on record.
class ConsentFlow : public HeadlessGame {
protected:
    // Connects before the game is started, so events sent during start-up are collected too. A
    // test that claims silence from the first frame relies on this.
    ConsentFlow() {
        logged = AnalyticsManager::sent.Connect([this](const AnalyticsEvent& e) {
            events.push_back(e);
            names.push_back(e.name);
        });
    }
    // The two frames let the services read the record and, if there is none, open the dialog, so a
    // test may look at Dialog() straight after this call. A failed ASSERT here returns from Start
    // alone, not from the test that called it.
    void Start(GameOptions options = {}) {
        ASSERT_TRUE(RegisterGame(options).empty());
        StartGame(options);
        StepFrames(2);
    }
    // Returns false if the menu has not come up within the bound, so callers assert on the result.
    // The static flag alone does not prove that a menu object exists, hence the second condition.
    bool AtTheMenu() {
        return StepUntil([] { return MainMenu::ready && FindObjectOfType<MainMenu>() != nullptr; }, 1200);
    }
    // The open count is asked first: once it is zero the result is null, whatever objects the
    // scene still holds. The pointer is looked up anew on each call, so it should not be kept
    // across frames.
    static ConsentDialog* Dialog() { return ConsentDialog::open > 0 ? FindObjectOfType<ConsentDialog>() : nullptr; }
    // Answers the open dialog as a player would: each toggle as given, then save.
    static void Answer(bool ads, bool analytics, bool notifications, bool engineAnalytics) {
        // The toggles are set before the press because the press is what submits them. As in
        // Start, a failed ASSERT leaves this helper alone and the calling test goes on.
        ConsentDialog* d = Dialog();
        ASSERT_NE(d, nullptr);
        d->FindToggle(MobileServicesManager::ADVERTISING_TOGGLE)->toggle->SetIsOn(ads);
        d->FindToggle(MobileServicesManager::ANALYTICS_TOGGLE)->toggle->SetIsOn(analytics);
        d->FindToggle(MobileServicesManager::NOTIFICATION_TOGGLE)->toggle->SetIsOn(notifications);
        d->FindToggle(MobileServicesManager::ENGINE_ANALYTICS_TOGGLE)->toggle->SetIsOn(engineAnalytics);
        d->confirmButton->Press();
    }
    fs::path AnalyticsFolder() const { return dataDir() / "analytics"; }
    // Whole events for tests that check values, and below them the bare names for tests that check
    // order. Both are filled together but cleared separately, so their lengths may differ within a
    // test.
    std::vector<AnalyticsEvent> events;
    std::vector<std::string> names;
    // Declared after the vectors its callback writes to. Members are destroyed in reverse order,
    // so the connection goes before the vectors do.
    ScopedConnection logged;
};

// The engine-analytics toggle's state changes nothing in the record.
class ConsentFirstLaunch : public ConsentFlow, public ::testing::WithParamInterface<bool> {};

// Runs with the fourth toggle off and then on, and expects the same stored text both times, which
// is how that toggle is shown to leave no trace in the record.
TEST_P(ConsentFirstLaunch, AsksAndAllOnStoresExactlyTheThreeGrantsAndStartsAnalytics) {
    const bool engineToggle = GetParam();
    {
        // The fixture starts with a returning player's record, so it has to be removed to get a
        // first launch.
        Prefs::DeleteKey(AppConsent::StorageKey);
        Start();
        ASSERT_NE(Dialog(), nullptr) << "no record yet: the dialog is shown";
        EXPECT_FALSE(AppConsent::current.has_value());
        EXPECT_FALSE(privacy::MobileServices::IsRuntimeInitialized()) << "the services wait for the answer";
        for (const auto& t : Dialog()->toggles) EXPECT_FALSE(t->isOn()) << t->id << " starts off";
        Answer(true, true, true, engineToggle);
        StepFrames(1);
        // An exact text comparison: field order, spacing and the bare numbers all count. A granted
        // status is written as 1, and there is no fourth field for the engine toggle.
        EXPECT_EQ(Prefs::GetString(AppConsent::StorageKey),
                  R"({"advertisingConsent":1,"analyticsConsent":1,"notificationConsent":1})");
        EXPECT_TRUE(analytics::Recorder::running());
        EXPECT_TRUE(privacy::MobileServices::IsRuntimeInitialized());
        EXPECT_TRUE(privacy::MobileServices::IsNotificationsInitialized());
        EXPECT_EQ(privacy::MobileServices::adConsent(), privacy::ServiceConsent::Granted);
        EXPECT_FALSE(PopupManager::IsOpen(MobileServicesManager::UPDATED_TITLE)) << "a first answer needs no notice";
        EXPECT_EQ(Dialog(), nullptr);
        // Stored for good: the preferences file holds it too.
        std::ifstream file(Prefs::FilePath());
        // The extra parentheses around the first iterator are needed; without them the line would
        // declare a function instead of a string.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Looks for the field name alone, so the check does not depend on how the preferences file
        // quotes the JSON inside it.
        EXPECT_NE(text.find("analyticsConsent"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(EngineAnalyticsToggle, ConsentFirstLaunch, ::testing::Bool());

TEST_F(ConsentFlow, AStoredAnswerIsAppliedAtStartWithoutAsking) {
    // The fixture's record: ads granted, analytics and reminders declined,
    // as the game itself writes it.
    EXPECT_STREQ(CONSENT_KEY, AppConsent::StorageKey);
    EXPECT_EQ(RETURNING_PLAYER_CONSENT,
              (AppConsent{ConsentStatus::Granted, ConsentStatus::Revoked, ConsentStatus::Revoked}).ToString());
    Start();
    EXPECT_EQ(Dialog(), nullptr);
    // The running total, not the number open now: zero shows that the dialog did not even appear
    // and close again during the start.
    EXPECT_EQ(ConsentDialog::opened, 0);
    ASSERT_TRUE(AppConsent::current.has_value());
    EXPECT_EQ(AppConsent::current->analyticsConsent, ConsentStatus::Revoked);
    EXPECT_EQ(privacy::MobileServices::adConsent(), privacy::ServiceConsent::Granted);
    EXPECT_EQ(privacy::MobileServices::notificationConsent(), privacy::ServiceConsent::Revoked);
    EXPECT_TRUE(privacy::MobileServices::IsRuntimeInitialized());
    EXPECT_FALSE(analytics::Recorder::running());
    EXPECT_TRUE(names.empty()) << "a start with analytics declined sends nothing, revocations included";
}

class ConsentDamaged : public ConsentFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConsentDamaged, AStoredAnswerThatCannotBeReadCountsAsNoneAndThePlayerIsAskedAgain) {
    const char* stored = GetParam();
    // Replaces the fixture's valid record with the damaged text, so the key exists but yields no
    // answer.
    Prefs::SetString(AppConsent::StorageKey, stored);
    int reported = 0;
    // Connected before Start, since the warning comes while the record is read. Each matching
    // message adds 1, so a damage reported twice would fail the test as well.
    ScopedConnection log = Log::OnMessage.Connect([&](const std::string& message, const std::string&, LogType type) {
        reported += type == LogType::Warning && message.find("stored privacy consent is damaged") != std::string::npos;
    });
    Start();
    EXPECT_NE(Dialog(), nullptr);
    EXPECT_FALSE(AppConsent::current.has_value()) << "nothing is granted on a damaged answer";
    // The first character decides: "{}" begins with a brace and expects one warning, while ""
    // begins with its terminator and expects none.
    EXPECT_EQ(reported, *stored ? 1 : 0) << "the damage is reported; an empty text is no answer";
    EXPECT_FALSE(analytics::Recorder::running());
}

// In turn: no fields, no JSON at all, a status of 7 outside 0 to 2, a number given as text, an
// array in place of an object, and an empty text. Two of them have two good fields out of three,
// so one bad field has to spoil the whole record.
INSTANTIATE_TEST_SUITE_P(
    Stored, ConsentDamaged,
    ::testing::Values("{}", "not json", R"({"advertisingConsent":1,"analyticsConsent":7,"notificationConsent":1})",
                      R"({"advertisingConsent":"1","analyticsConsent":1,"notificationConsent":1})", "[1,1,1]", ""));

TEST_F(ConsentFlow, TurningAnalyticsOffFromTheOptionsReportsItOnceAndThenNothingMore) {
    StoreConsent();
    Start();
    ASSERT_TRUE(AtTheMenu());
    ASSERT_TRUE(analytics::Recorder::running());
    MainMenu* menu = FindObjectOfType<MainMenu>();
    menu->OnClickOptions();
    StepSeconds(1);
    // Drops what the start and the options panel sent, so the exact lists below begin with the
    // privacy button.
    names.clear();
    OptionsMenu* options = FindObjectOfType<OptionsMenu>();
    ASSERT_NE(options, nullptr);
    Button* privacyButton = nullptr;
    for (Button* b : options->GetComponentsInChildren<Button>())
        if (b->sceneObject().name == "Privacy") privacyButton = b;
    ASSERT_NE(privacyButton, nullptr);
    // Pressed through the real button and not by calling OnPrivacy, because the button's own event
    // is one of the two expected.
    privacyButton->Press();
    StepFrames(2);
    EXPECT_EQ(names, (std::vector<std::string>{"optionsPrivacy", "optionsPrivacy"})) << "the button and the dialog";
    Answer(true, false, true, false);
    StepFrames(2);
    // The revocation itself still gets through as the last event, although calls made once
    // analytics is revoked send nothing. Ads and reminders stay granted and so add no revocation
    // of their own.
    EXPECT_EQ(names, (std::vector<std::string>{"optionsPrivacy", "optionsPrivacy", "revokedAnalyticsConsent"}));
    EXPECT_EQ(Prefs::GetString(AppConsent::StorageKey),
              R"({"advertisingConsent":1,"analyticsConsent":2,"notificationConsent":1})");
    // Here an earlier answer was changed, so the notice appears; a first answer shows none.
    EXPECT_TRUE(PopupManager::IsOpen(MobileServicesManager::UPDATED_TITLE));

    // Nothing later is sent: menus, the wallet, the app going away.
    menu->OnClickOptions();
    // With analytics granted, these steps would send a resource event, a pause and resume pair and
    // a closing event. The count of three below therefore shows that the revocation holds for each
    // of those paths.
    EconomyManager::AddBalance(EconomyManager::CURRENCY_COINS, 5);
    engine().ApplicationPause(true);
    engine().ApplicationPause(false);
    StepSeconds(1);
    engine().ApplicationQuit();
    EXPECT_EQ(names.size(), 3u);
    // The file ends with the revocation.
    std::vector<std::string> lines;
    // Gathers the lines of each file in the folder. The iterator's order is unspecified, so the
    // last line gathered is the end of the recording as long as the folder holds one file.
    for (const auto& entry : fs::directory_iterator(AnalyticsFolder())) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"revokedAnalyticsConsent\""), std::string::npos) << lines.back();
}

// Options, Privacy opens with what is on record; saving it unchanged keeps
// the record, and Esc leaves the dialog (and nothing else) without a change.
class ConsentReopened : public ConsentFlow, public ::testing::WithParamInterface<AppConsent> {
protected:
    // Calls OnPrivacy directly, as the button press is tested elsewhere. It uses EXPECT because
    // ASSERT returns without a value and would not compile in a function that returns a reference.
    // The dialog must be open by the last line, which dereferences it.
    ConsentDialog& OpenFromTheOptions() {
        StoreConsent(GetParam());
        Start();
        EXPECT_TRUE(AtTheMenu());
        FindObjectOfType<MainMenu>()->OnClickOptions();
        StepSeconds(1);
        FindObjectOfType<OptionsMenu>()->OnPrivacy();
        StepFrames(2);
        return *Dialog();
    }
    // Unknown and revoked both show as an unticked toggle; the dialog has no third state.
    static bool On(ConsentStatus s) { return s == ConsentStatus::Granted; }
};

TEST_P(ConsentReopened, ShowsTheStoredChoicesAndSavingThemKeepsTheRecord) {
    const AppConsent stored = GetParam();
    ConsentDialog& dialog = OpenFromTheOptions();
    EXPECT_EQ(dialog.FindToggle(MobileServicesManager::ADVERTISING_TOGGLE)->isOn(), On(stored.advertisingConsent));
    EXPECT_EQ(dialog.FindToggle(MobileServicesManager::ANALYTICS_TOGGLE)->isOn(), On(stored.analyticsConsent));
    EXPECT_EQ(dialog.FindToggle(MobileServicesManager::NOTIFICATION_TOGGLE)->isOn(), On(stored.notificationConsent));
    // The text on screen has to match the one the toggle picks for its present state, so a toggle
    // set from the record must refresh its description too.
    for (const auto& t : dialog.toggles) EXPECT_EQ(t->description->text(), t->currentDescription()) << t->id;
    names.clear();
    dialog.confirmButton->Press();
    StepFrames(2);
    EXPECT_EQ(Prefs::GetString(AppConsent::StorageKey), stored.ToString());
    // Saving a revoked purpose again is not a new revocation. The loop has most to catch with all
    // granted, since analytics is revoked in the other two records and calls then send nothing.
    for (const std::string& name : names) EXPECT_EQ(name.find("revoked"), std::string::npos) << name;
}

TEST_P(ConsentReopened, EscLeavesItWithoutAChangeAndTheOptionsStayOpen) {
    // Makes an unsaved edit before leaving. It matters with the all-revoked record: had Esc saved
    // it, advertisingConsent would read 1 instead of 2. In the other two records ads are already
    // on.
    OpenFromTheOptions().FindToggle(MobileServicesManager::ADVERTISING_TOGGLE)->toggle->SetIsOn(true);
    // The key is held for one frame so that the game sees it go down, then released so that it
    // does not stay pressed for the frames that follow.
    InputBackend::Key(KeyCode::Escape, true);
    StepFrames(1);
    InputBackend::Key(KeyCode::Escape, false);
    StepFrames(2);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Prefs::GetString(AppConsent::StorageKey), GetParam().ToString());
    EXPECT_TRUE(FindObjectOfType<MainMenu>()->options->activeSelf()) << "the panel under the dialog stays";
    // Leaving by Esc must clear this flag just as an answer does.
    EXPECT_FALSE(MobileServicesManager::_askingConsent);
}

// All granted, a mix, and all revoked: between them each toggle is seen both on and off.
INSTANTIATE_TEST_SUITE_P(
    Stored, ConsentReopened,
    ::testing::Values(AllGranted(), AppConsent{ConsentStatus::Granted, ConsentStatus::Revoked, ConsentStatus::Granted},
                      AppConsent{ConsentStatus::Revoked, ConsentStatus::Revoked, ConsentStatus::Revoked}));

TEST_F(ConsentFlow, ThePrivacyDialogOpenedTwiceShowsOnce) {
    Start();
    ASSERT_TRUE(AtTheMenu());
    // Two calls with no frame between them, as from a double press. The fixture's record keeps the
    // start from opening a dialog, so the totals below count these calls alone.
    MobileServicesManager::AskForConsent();
    MobileServicesManager::AskForConsent();
    StepFrames(2);
    EXPECT_EQ(ConsentDialog::opened, 1);
    EXPECT_EQ(ConsentDialog::open, 1);
    Answer(false, false, false, false);
    StepFrames(2);
    MobileServicesManager::AskForConsent();
    StepFrames(1);
    EXPECT_EQ(ConsentDialog::opened, 2) << "answered: the next press opens it again";
}

TEST_F(ConsentFlow, TheEngineAnalyticsToggleCarriesTheOptOutLinkOrTheSupportAddress) {
    Start();
    MobileServicesManager::AskForConsent();
    // Read straight after the call, without a frame in between: the dialog and its descriptions
    // exist as soon as AskForConsent returns. No opt-out link is configured yet, so this is the
    // fallback text with the support contact, and the placeholder must not show through.
    const std::string without =
        Dialog()->FindToggle(MobileServicesManager::ENGINE_ANALYTICS_TOGGLE)->currentDescription();
    EXPECT_EQ(without.find(MobileServicesManager::OPT_OUT_TOKEN), std::string::npos);
    EXPECT_NE(without.find("\"mailto:support@wakeline.example\""), std::string::npos) << without;
    EXPECT_NE(without.find("cannot be found"), std::string::npos) << without;
    EXPECT_EQ(without.back(), '.');
    // The first dialog has to be closed before the second request, because a request made while
    // one is open does not open another.
    Answer(false, false, false, false);
    StepFrames(1);

    privacy::PrivacyConfig config;
    config.optOutLink = "https://example.org/opt-out";
    // Set between the two openings: the next dialog picks up the new configuration without a
    // restart.
    privacy::PrivacyConfig::Use(config);
    MobileServicesManager::AskForConsent();
    const std::string with = Dialog()->FindToggle(MobileServicesManager::ENGINE_ANALYTICS_TOGGLE)->currentDescription();
    // The final dot in the searched text is the sentence's full stop, not part of the link; the
    // next line checks the link without it.
    EXPECT_NE(with.find("https://example.org/opt-out."), std::string::npos) << with;
    EXPECT_EQ(MobileServicesManager::optOutLink, "https://example.org/opt-out");
}

TEST_F(ConsentFlow, AWalletChangeIsOneResourceFlowOfItsSize) {
    StoreConsent();
    Start();
    ASSERT_TRUE(AtTheMenu());
    // Sets a known starting balance. The events are then cleared, so the drop from 120 to 95 is
    // measured alone and gives 120 - 95 = 25.
    economy::Economy::wallet().SetBalance(EconomyManager::CURRENCY_COINS, 120);
    events.clear();
    economy::Economy::wallet().SetBalance(EconomyManager::CURRENCY_COINS, 95);
    std::vector<AnalyticsEvent> flows;
    for (const AnalyticsEvent& e : events)
        if (e.kind == "resource") flows.push_back(e);
    // An ASSERT, because the lines below index the first element. The amount is positive even for
    // spending; the direction is carried by the name, Sink or Source.
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0].name, "Sink");
    EXPECT_EQ(flows[0].value, 25.0f);
    EXPECT_EQ(flows[0].itemType, "Currency");
    EXPECT_EQ(flows[0].extra, "coins");
    EXPECT_EQ(flows[0].currency, EconomyManager::catalog->FindCurrency("coins")->name);
    events.clear();
    EconomyManager::AddBalance(EconomyManager::CURRENCY_GEMS, 3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Source");
    EXPECT_EQ(events[0].value, 3.0f);
    EXPECT_EQ(events[0].extra, "gems");
    events.clear();
    // Called directly with equal balances. The difference is 0 and an event is still sent; a rise
    // is what makes a Source, so this one falls to Sink.
    AnalyticsManager::OnBalanceChanged("gems", 3, 3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Sink") << "an unchanged balance counts as spent";
    EXPECT_EQ(events[0].value, 0.0f);
}

TEST_F(ConsentFlow, PauseResumeAndQuitAreReportedAndResumeActivatesTheSocialSdkOnce) {
    StoreConsent();
    Start();
    ASSERT_TRUE(AtTheMenu());
    events.clear();
    engine().ApplicationPause(true);
    engine().ApplicationPause(false);
    engine().ApplicationPause(false);  // a second resume while its initialisation is under way
    // The SDK initialises over the following frames, so neither resume has activated it yet. Both
    // wait on the same initialisation and together give one activation.
    EXPECT_EQ(analytics::SocialAppEvents::activations(), 0);
    StepFrames(2);
    EXPECT_EQ(analytics::SocialAppEvents::activations(), 1) << "one initialisation, one activation";
    EXPECT_EQ(analytics::SocialAppEvents::initializations(), 1);
    // The SDK is ready by now, so this resume activates it at once, with no frame stepped in
    // between.
    engine().ApplicationPause(false);
    EXPECT_EQ(analytics::SocialAppEvents::activations(), 2);
    // The time of day is sent as the value of the closing event. 0.375 is exact in binary, so
    // std::to_string gives 0.375000 with no rounding error.
    Sun::TimeOfDay = 0.375f;
    engine().ApplicationQuit();
    std::vector<std::string> got;
    // Keeps the design events, so activations and other kinds do not disturb the list. It shows
    // three resumes against two activations: the resume made during initialisation is still
    // reported as an event.
    for (const AnalyticsEvent& e : events)
        if (e.kind == "design") got.push_back(e.name + "=" + std::to_string(e.value));
    EXPECT_EQ(got, (std::vector<std::string>{"appPause=2.000000", "appResume=3.000000", "appResume=3.000000",
                                             "appResume=3.000000", "closedApp=0.375000"}));
    // The activations are recorded with the game's events.
    int activations = 0;
    for (const auto& entry : fs::directory_iterator(AnalyticsFolder())) {
        std::ifstream in(entry.path());
        // One event per line; the comparison adds 1 for each line that holds an activation.
        for (std::string line; std::getline(in, line);) activations += line.find("\"kind\":\"appActivation\"") != std::string::npos;
    }
    EXPECT_EQ(activations, 2);
}

TEST_F(ConsentFlow, WithoutAConsentRecordAPilotSessionOf600SecondsRecordsNothing) {
    Prefs::DeleteKey(AppConsent::StorageKey);
    GameOptions options;
    options.autoplay = true;
    options.seed = 5;
    // The pilot plays but leaves the dialog alone, so the question stays open for the whole
    // session.
    options.pilotConsent = PilotConsent::Unanswered;
    Start(options);
    ASSERT_NE(Dialog(), nullptr);
    StepSeconds(600);
    engine().ApplicationQuit();
    // Shows that there was something to record; without it, the empty results below could come
    // from a game that stood still.
    EXPECT_GT(SummaryCounters().runs, 0) << "the game played on under the dialog";
    // The message reads the first event, which is fine because gtest evaluates it on failure
    // alone, when the list is not empty.
    EXPECT_TRUE(events.empty()) << events.size() << " events, the first " << events.front().name;
    EXPECT_FALSE(fs::exists(AnalyticsFolder()));
    EXPECT_EQ(analytics::Recorder::writes(), 0);
    // Quitting must not turn an unanswered question into a stored answer.
    EXPECT_FALSE(Prefs::HasKey(AppConsent::StorageKey));
}

class ConsentPilot : public ConsentFlow, public ::testing::WithParamInterface<PilotConsent> {};

TEST_P(ConsentPilot, AnswersTheFirstLaunchsDialogAllOnOrAllOffAndPlays) {
    const PilotConsent answer = GetParam();
    Prefs::DeleteKey(AppConsent::StorageKey);
    GameOptions options;
    options.autoplay = true;
    options.pilotConsent = answer;
    Start(options);
    // This would also pass if no dialog had opened, but then the key deleted above would still be
    // missing and the next check would fail.
    ASSERT_TRUE(StepUntil([] { return ConsentDialog::open == 0; }, 600));
    // Declining stores 2 for each purpose, not 0: a refusal is an answer, while 0 stands for
    // unknown.
    EXPECT_EQ(Prefs::GetString(AppConsent::StorageKey),
              answer == PilotConsent::AllOn ? R"({"advertisingConsent":1,"analyticsConsent":1,"notificationConsent":1})"
                                            : R"({"advertisingConsent":2,"analyticsConsent":2,"notificationConsent":2})");
    EXPECT_TRUE(StepUntil([] { return SummaryCounters().runs > 0; }, 3000)) << "and then plays";
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentPilot, ::testing::Values(PilotConsent::AllOn, PilotConsent::AllOff));

TEST_F(ConsentFlow, OutsideTheEEAWithoutAskingEveryPurposeIsGrantedAndStored) {
    Prefs::DeleteKey(AppConsent::StorageKey);
    // Builds the services object by hand in place of Start. The flag is set inside the
    // construction bracket, before the first frame, so it is in place when the component decides
    // whether to ask.
    engine().BeginConstruction();
    auto& services = SceneObject::Create("Mobile Services").AddComponent<MobileServicesManager>();
    services.shouldRequestConsent = false;
    engine().EndConstruction();
    StepFrames(1);
    EXPECT_EQ(ConsentDialog::opened, 0);
    EXPECT_EQ(Prefs::GetString(AppConsent::StorageKey),
              R"({"advertisingConsent":1,"analyticsConsent":1,"notificationConsent":1})");
    EXPECT_TRUE(privacy::MobileServices::IsRuntimeInitialized());
}

TEST_F(ConsentFlow, AnAnswerWithoutToggleValuesStoresAllUnknownAndGrantsNothing) {
    Prefs::DeleteKey(AppConsent::StorageKey);
    Start();
    ASSERT_NE(Dialog(), nullptr);
    // Completes the dialog directly with no toggle values, a result that pressing the save button
    // in Answer does not produce.
    MobileServicesManager::PrivacyComplete(*Dialog(), std::nullopt);
    // Three zeros are still a readable record, as the parsing test below shows, and so differ from
    // having no record. They grant nothing.
    EXPECT_EQ(Prefs::GetString(AppConsent::StorageKey),
              R"({"advertisingConsent":0,"analyticsConsent":0,"notificationConsent":0})");
    EXPECT_FALSE(analytics::Recorder::running());
    EXPECT_EQ(privacy::MobileServices::adConsent(), privacy::ServiceConsent::Unknown);
    EXPECT_FALSE(MobileServicesManager::_askingConsent);
}

// The stored text and the record it reads as: each status 0, 1 or 2, as a
// whole number; anything else is no record.
TEST(AppConsentRecord, AStoredTextReadsAsItsRecordOrAsNone) {
    using S = ConsentStatus;
    struct Case {
        const char* text;
        std::optional<AppConsent> record;
    };
    // The first three show that field order is free, unknown fields are ignored and zeros are
    // valid. The two huge numbers are 2^64 + 1 and 2^32 + 1: cut down to 64 or 32 bits each would
    // become 1 and pass as granted, so the range has to be checked before any narrowing. The last
    // text lacks its closing brace.
    const Case cases[] = {
        {R"({"advertisingConsent":1,"analyticsConsent":2,"notificationConsent":0})", AppConsent{S::Granted, S::Revoked, S::Unknown}},
        {R"({"notificationConsent":2,"analyticsConsent":1,"advertisingConsent":2})", AppConsent{S::Revoked, S::Granted, S::Revoked}},
        {R"({"advertisingConsent":0,"analyticsConsent":0,"notificationConsent":0,"more":7})", AppConsent{}},
        {R"({"advertisingConsent":3,"analyticsConsent":1,"notificationConsent":1})", std::nullopt},
        {R"({"advertisingConsent":1,"analyticsConsent":3,"notificationConsent":1})", std::nullopt},
        {R"({"advertisingConsent":1,"analyticsConsent":1,"notificationConsent":3})", std::nullopt},
        {R"({"advertisingConsent":-1,"analyticsConsent":1,"notificationConsent":1})", std::nullopt},
        {R"({"advertisingConsent":1.0,"analyticsConsent":1,"notificationConsent":1})", std::nullopt},
        {R"({"advertisingConsent":true,"analyticsConsent":1,"notificationConsent":1})", std::nullopt},
        {R"({"advertisingConsent":null,"analyticsConsent":1,"notificationConsent":1})", std::nullopt},
        {R"({"advertisingConsent":18446744073709551617,"analyticsConsent":1,"notificationConsent":1})", std::nullopt},
        {R"({"advertisingConsent":4294967297,"analyticsConsent":1,"notificationConsent":1})", std::nullopt},
        {R"({"analyticsConsent":1,"notificationConsent":1})", std::nullopt},
        {R"([1,1,1])", std::nullopt},
        {R"({"advertisingConsent":1,"analyticsConsent":1,"notificationConsent":1)", std::nullopt},
    };
    for (const Case& c : cases) {
        // The cases share the same checks, so the trace tells which text failed.
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<AppConsent> read = AppConsent::Parse(c.text, &error);
        // An all-unknown record and no record are different results here: an optional holding a
        // default AppConsent does not equal std::nullopt.
        EXPECT_EQ(read, c.record);
        // The error text is filled exactly when there is no record, so a caller may go by either
        // one.
        EXPECT_EQ(error.empty(), c.record.has_value()) << error;
    }
}

// The facade's own rules, without a scene.
TEST(AnalyticsFacade, CallsNeedGrantedAnalyticsAndCarryTheirFields) {
    // There is no fixture here to clear static state, so the test does it at both ends: consent
    // left by an earlier test must not count, and the grants made here must not reach a later one.
    Statics::ResetAll();
    std::vector<AnalyticsEvent> seen;
    ScopedConnection c = AnalyticsManager::sent.Connect([&](const AnalyticsEvent& e) { seen.push_back(e); });
    AnalyticsManager::LogUI("x", DesignEventType::Clicked);
    // Ads and reminders are granted and analytics is not, which shows that the other two grants do
    // not open the way for events.
    GrantConsent({ConsentStatus::Granted, ConsentStatus::Revoked, ConsentStatus::Granted});
    AnalyticsManager::LogUI("x", DesignEventType::Clicked);
    EXPECT_TRUE(seen.empty()) << "no record, then analytics revoked: nothing";

    GrantConsent();
    AnalyticsManager::LogUI("closed", DesignEventType::Closed);
    // An empty status is still sent, under the name Undefined; a given one becomes the event's
    // name, with the level as its value, as with 42 in the next call.
    AnalyticsManager::LogProgression("", "Main", 3, "");
    AnalyticsManager::LogProgression("Complete", "Main", 42, "");
    AnalyticsManager::LogAd(AdAction::FailedShow, AdType::RewardedVideo, "net", "Continue", AdError::Offline);
    AnalyticsManager::LogErrorEvent(std::runtime_error("the store broke"));
    // One event for each of the five calls, in call order. The checks below index by that order,
    // so a call added in between shifts them.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].value, 2.0f);
    EXPECT_EQ(seen[1].name, "Undefined");
    EXPECT_EQ(seen[2].name, "Complete");
    EXPECT_EQ(seen[2].value, 42.0f);
    EXPECT_EQ(seen[3].adType, "RewardedVideo");
    EXPECT_EQ(seen[3].sdk, "net");
    EXPECT_EQ(seen[3].failure, "Offline");
    EXPECT_EQ(seen[4].name, "Error");
    EXPECT_EQ(seen[4].extra, "the store broke");
    Statics::ResetAll();
}

}  // namespace
}  // namespace wl::test
