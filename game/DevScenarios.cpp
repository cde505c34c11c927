/*
 * Brings a running game into one named state and holds it there for a screenshot or a frame
 * measurement. OnStart launches Play, a single coroutine that waits for the menu and then follows
 * the branch matching name_, calling menu, service and run code in turn. The waits between those
 * calls give panels and dialogs time to appear. The static screenShown is the signal to outside
 * readers: it starts false, a branch raises it once its screen is up, and "panels" lowers it again
 * at its end.
 */
#include "game/DevScenarios.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "kit/economy/StoreList.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/ui/CloudFolderPanel.h"
#include "game/ui/GalleryUI.h"
#include "game/services/LeaderboardManager.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/ScriptedGameServices.h"
#include "game/ui/MainMenu.h"
#include "game/services/MobileServicesManager.h"
#include "game/ui/OptionsMenu.h"
#include "kit/privacy/ConsentDialog.h"
#include "game/ui/TabButton.h"
#include "engine/base/Log.h"
#include "game/services/NotificationManager.h"
#include "game/services/ReviewManager.h"
#include "game/ui/PopupManager.h"
#include "kit/notifications/Notifications.h"
#include "game/economy/EconomyManager.h"
#include "game/services/SavedGameManager.h"
#include "kit/gameservices/CloudSavedGames.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/SavedGameChooser.h"

namespace wl {
namespace {
// How long each panel stays open in "panels", and the pause after opening one.
constexpr float PANEL_SECONDS = 1.5f;
// Time in a run before the scenario sinks the boat, so there are metres to count.
constexpr float RUN_SECONDS = 3;
}  // namespace

// A name listed here also needs a branch in Play; without one the routine would run to its end and
// show nothing but the menu. The list is built on the first call and shared afterwards.
const std::vector<std::string>& DevScenarios::Names() {
    static const std::vector<std::string> names{"menu",       "store",      "boats",   "upgrades",  "options",
                                                "credits",    "panels",     "tally",   "consent",   "privacy-notice",
                                                "store-free", "gallery",    "rating",  "gift",      "log-popup",
                                                "signin",     "leaderboard", "savedgames", "privacy",  "cloud-folder", "store-end"};
    return names;
}

// An exact, case-sensitive match: "store" is known, "Store" and the empty string are not.
bool DevScenarios::Known(const std::string& name) {
    const auto& n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

void DevScenarios::ResetStatics() { screenShown = false; }

void DevScenarios::OnStart() {
    // Cleared again for each new driver, since the flag is static and could still hold the value
    // an earlier one left.
    screenShown = false;
    StartRoutine(Play());
}

// The order matters: the two consent scenarios are handled while the dialog is still unanswered,
// and only then is it confirmed out of the way for the rest.
Routine DevScenarios::Play() {
    // Both conditions are needed: ready is a static flag, while the code below calls through the
    // menu object itself.
    co_await WaitUntil{[] { return MainMenu::ready && FindObjectOfType<MainMenu>() != nullptr; }};
    if (name_ == "consent" || name_ == "privacy-notice") {
        // The dialog of a first launch, or the options' one when consent is on record.
        if (privacy::ConsentDialog::open == 0) MobileServicesManager::AskForConsent();
        co_await WaitForSeconds{PANEL_SECONDS};
        if (name_ == "privacy-notice")
            if (auto* dialog = FindObjectOfType<privacy::ConsentDialog>()) dialog->OpenNotice();
        // Both names pass this wait, so "consent" also stays up for 1.5 + 0.75 = 2.25 seconds
        // before it counts as shown.
        co_await WaitForSeconds{PANEL_SECONDS / 2};
        screenShown = true;
        co_return;
    }
    // Other screens are shown past the first launch's consent dialog, answered
    // as a player who switches nothing on.
    if (auto* dialog = FindObjectOfType<privacy::ConsentDialog>())
        if (dialog->confirmButton) dialog->confirmButton->Press();
    // Null here means the name is not one of the four simple panels, and the chain below goes on
    // to compare the other names.
    MainMenu* menu = FindObjectOfType<MainMenu>();
    // The scenarios that hold one panel open.
    void (MainMenu::*panel)() = name_ == "store"      ? &MainMenu::OnClickStore
                                : name_ == "boats"    ? &MainMenu::OnClickInventory
                                : name_ == "upgrades" ? &MainMenu::OnClickUpgrades
                                : name_ == "options"  ? &MainMenu::OnClickOptions
                                                      : nullptr;
    if (name_ == "menu") {
        screenShown = true;
    } else if (panel) {
        (menu->*panel)();
        co_await WaitForSeconds{PANEL_SECONDS};
        screenShown = true;
    } else if (name_ == "credits") {
        menu->OnClickOptions();
        co_await WaitForSeconds{PANEL_SECONDS};
        // The options panel is looked up only after the wait, when the menu's click has had time
        // to bring it up.
        if (OptionsMenu* options = FindObjectOfType<OptionsMenu>()) options->OnCredits();
        co_await WaitForSeconds{PANEL_SECONDS};
        screenShown = true;
    } else if (name_ == "panels") {
        // Opening, open, closing and the pause between: the whole cycle counts.
        screenShown = true;
        // Each entry is called twice, first to open its panel and then to close it. One pass takes
        // 1.5 + 0.75 = 2.25 seconds, so all four take about 9.
        void (MainMenu::*toggles[])() = {&MainMenu::OnClickStore, &MainMenu::OnClickInventory,
                                         &MainMenu::OnClickUpgrades, &MainMenu::OnClickOptions};
        for (auto toggle : toggles) {
            // Held as a Ref and tested again after the wait, because the menu may go away while
            // the routine is suspended.
            Ref<MainMenu> m = FindObjectOfType<MainMenu>();
            if (!m) co_return;
            (m.get()->*toggle)();
            co_await WaitForSeconds{PANEL_SECONDS};
            if (m) (m.get()->*toggle)();
            co_await WaitForSeconds{PANEL_SECONDS / 2};
        }
        screenShown = false;
    } else if (name_ == "privacy" || name_ == "cloud-folder") {
        menu->OnClickOptions();
        co_await WaitForSeconds{PANEL_SECONDS};
        if (name_ == "privacy") {
            if (OptionsMenu* options = FindObjectOfType<OptionsMenu>()) options->OnPrivacy();
        } else {
            CloudFolderPanel::Open();
        }
        co_await WaitForSeconds{PANEL_SECONDS};
        screenShown = true;
    } else if (name_ == "store-free") {
        menu->OnClickStore();
        co_await NextFrame{};  // the tab bar wakes on its first page
        // The page is picked by its scene object's name, so renaming that tab's object means
        // changing the string here too.
        for (TabButton* tab : FindObjectsOfType<TabButton>())
            if (tab->sceneObject().name == "Free") tab->Click();
        co_await WaitForSeconds{PANEL_SECONDS};
        screenShown = true;
    } else if (name_ == "store-end") {
        // The store's list turned to its end with the wheel over it, notch by notch.
        menu->OnClickStore();
        co_await WaitForSeconds{PANEL_SECONDS};
        // The pointer has to be over the list before the first notch, as the wheel acts on what
        // lies under it. Twelve notches 0.05 seconds apart take about 0.6 seconds.
        if (auto* list = FindObjectOfType<economy::StoreList>())
            InputBackend::SetMousePosition(RectTransform::Of(list->sceneObject()).position());
        for (int notch = 0; notch < 12; ++notch) {
            InputBackend::Scroll({0, -1});
            co_await WaitForSeconds{0.05f};
        }
        co_await WaitForSeconds{0.5f};
        screenShown = true;
    } else if (name_ == "gallery") {
        menu->OnClickGallery();
        // The click leads to another scene, so the routine waits for that scene's UI and makes no
        // further use of the menu pointer. The driver object outlives the change because StartGame
        // keeps it across scenes.
        co_await WaitUntil{[] { return FindObjectOfType<GalleryUI>() != nullptr; }};
        co_await NextFrame{};
        if (GalleryUI* gallery = FindObjectOfType<GalleryUI>()) gallery->OpenPanel();
        co_await WaitForSeconds{PANEL_SECONDS + 0.5f};
    } else if (name_ == "signin") {
        // The first sign-in on this computer: the name dialog over the menu.
        gameservices::GameServices::Initialize();
        // A fixed wait rather than one for IsInitialized, because the dialog to be shown is the
        // one still asking for the name.
        co_await WaitForSeconds{PANEL_SECONDS};
        screenShown = true;
    } else if (name_ == "leaderboard") {
        // Made-up boards, so the screen has rows to show and no file of the
        // player's cloud folder gets them.
        auto& kit = gameservices::ScriptedGameServices::Install();
        // The scripted services are installed before Initialize, so the sign-in below runs against
        // them.
        kit.player = "Skipper";
        const char* names[] = {"Marlin", "Gull", "Tidewater", "Anchor", "Reef", "Kelp", "Current", "Harbor",
                               "Breeze", "Coral", "Drift", "Lagoon", "Skerry", "Squall", "Ripple", "Shoal",
                               "Fathom", "Jetty", "Spray", "Eddy"};
        // Distances fall by 180 a row, from 4200 to 4200 - 180 * 19 = 780; scores are three times
        // that, 12600 to 2340. The player's own 610 (or 1830) lies below the last row, which fits
        // rank 27. The loop's 20 must not exceed the number of names.
        for (const std::string& id : {LeaderboardManager::distanceBoardId, LeaderboardManager::scoreBoardId}) {
            gameservices::BoardView view;
            const std::int64_t scale = id == LeaderboardManager::scoreBoardId ? 3 : 1;
            for (int i = 0; i < 20; ++i) view.top.push_back({i + 1, names[i], (4200 - 180 * i) * scale});
            view.own = gameservices::BoardEntry{27, "Skipper", 610 * scale};
            kit.boards[id] = view;
        }
        gameservices::GameServices::Initialize();
        co_await WaitUntil{[] { return gameservices::GameServices::IsInitialized(); }};
        if (LeaderboardManager::current) LeaderboardManager::current->ShowLeaderboard();
        co_await WaitForSeconds{PANEL_SECONDS};
        screenShown = true;
    } else if (name_ == "savedgames") {
        // Signed in with three saved games, the chooser open over the options.
        using gameservices::GameServices;
        // The game may already be signed in, for instance through the player option in StartGame;
        // that name is then kept.
        if (!GameServices::IsInitialized()) GameServices::SignInAs("Player");
        // Waiting for the download to end as well keeps it from overlapping the balance change and
        // the writes below.
        co_await WaitUntil{[] { return GameServices::IsInitialized() && !SavedGameManager::downloading(); }};
        EconomyManager::AddBalance(EconomyManager::CURRENCY_COINS, 250);
        EconomyManager::UpdateBoatDatabase();
        const gameservices::SavedGameStore store = gameservices::CloudSavedGames::CurrentStore();
        const std::int64_t now = gameservices::CloudSavedGames::NowMs();
        // The LL on the last factor matters: 40 days are 3,456,000 seconds, which fit an int, but
        // 3,456,000,000 milliseconds do not.
        store.Write("Weekend", std::nullopt, "{}", 95 * 60 * 1000, now - 3 * 24 * 3600 * 1000LL);
        store.Write("Holiday", std::nullopt, "{}", 12 * 60 * 1000, now - 40 * 24 * 3600 * 1000LL);
        co_await WaitForSeconds{0.5f};
        // Looked up afresh, since the pointer taken before the waits may no longer be valid.
        menu = FindObjectOfType<MainMenu>();
        if (menu) menu->OnClickOptions();
        co_await WaitForSeconds{PANEL_SECONDS};
        SavedGameManager::ShowSavedGameUI();
        co_await WaitUntil{[] { return gameservices::SavedGameChooser::current() != nullptr; }};
        co_await WaitForSeconds{0.5f};
        screenShown = true;
    } else if (name_ == "tally") {
        if (menu->startButton) menu->startButton->Press();
        // Two losses: the first is continued at once, the second ends the run.
        for (int loss = 0; loss < 2; ++loss) {
            // A continued boat is invulnerable for a while, so the second loss waits until that
            // has passed. The same test holds back the first loss until the run is under way.
            co_await WaitUntil{[] {
                GameManager* gm = GameManager::Instance;
                Player* boat = FindObjectOfType<Player>();
                return gm && gm->playing && boat && !boat->dead && !boat->_invulnerable;
            }};
            co_await WaitForSeconds{RUN_SECONDS};
            // The boat is searched for again after the three seconds. If it was lost on its own in
            // that time, Die is skipped and that loss counts as this round's.
            Player* boat = FindObjectOfType<Player>();
            if (GameManager::Instance && GameManager::Instance->playing && boat && !boat->dead) boat->Die("dev scenario");
        }
        // activeInHierarchy also takes the panel's parents into account, so a panel under a hidden
        // parent does not end the wait.
        co_await WaitUntil{[] {
            GameManager* gm = GameManager::Instance;
            return gm && gm->losePanel && gm->losePanel->activeInHierarchy();
        }};
        // The panel fades in for a second; the tally counts from there.
        co_await WaitForSeconds{1};
        screenShown = true;
    } else if (name_ == "rating") {
        co_await WaitForSeconds{PANEL_SECONDS};
        ReviewManager::RequestReview();
        co_await WaitForSeconds{PANEL_SECONDS};
        screenShown = true;
    } else if (name_ == "gift") {
        // The reminder opened while the game was closed; it needs the
        // player's consent to notifications in the settings.
        if (!NotificationManager::Instance) Log::Warning("dev scenario gift: notifications are not allowed, so no gift");
        notifications::Notifications::Deliver({});
        // This wait has no time limit: as long as the popup does not open, screenShown stays
        // false.
        co_await WaitUntil{[] { return PopupManager::IsOpen(NotificationManager::GIFT_TITLE); }};
        co_await WaitForSeconds{PANEL_SECONDS};
        screenShown = true;
    } else if (name_ == "log-popup") {
        co_await WaitForSeconds{PANEL_SECONDS};
        // Nothing has failed here; the text is made up, and logging it as an error is what raises
        // the popup.
        Log::Error("A sample error for the log popup: the economy file could not be written (No space left on device)");
        co_await WaitForSeconds{PANEL_SECONDS};
        screenShown = true;
    }
}

}  // namespace wl
