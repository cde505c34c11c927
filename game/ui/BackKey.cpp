/*
 * Sends one Escape press to the first thing that can answer it. Back() tries the pause popup, the
 * dialogs, other popups, registered closers, menu panels, the running game and the lose screen in
 * that order, and stops at the first taker. Pausing is shared state: Pause() sets paused_ and
 * stops game time, and Resume() undoes both, whether a popup button or the end of this component
 * calls it.
 */
#include "game/ui/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/run/GameManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PopupBuilder.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScorePanel.h"
#include "game/ui/CloudFolderPanel.h"
#include "kit/gameservices/LeaderboardScreen.h"
#include "kit/gameservices/SavedGameChooser.h"
#include "kit/gameservices/SignInDialog.h"
#include "kit/privacy/ConsentDialog.h"

namespace wl {

void BackKey::ResetStatics() {
    closers_.clear();
    paused_ = false;
}

// Appends without looking for duplicates: an owner registered twice keeps both closers, and the
// newer one answers.
void BackKey::AddCloser(Component& owner, std::function<void()> close) {
    closers_.push_back({&owner, std::move(close)});
}

void BackKey::OnUpdate() {
    if (Input::GetKeyDown(KeyCode::Escape)) Back();
}

void BackKey::OnDestroy() {
    // A scene change while paused must not leave the next one frozen.
    if (paused_) Resume();
}

bool BackKey::Back() {
    // Back on the pause popup carries on with the run.
    if (paused_ && PopupManager::IsOpen(PAUSE_TITLE) && PopupManager::Instance) {
        // Confirm runs the Resume callback set in Pause(); the decline callback would also leave
        // for the menu.
        PopupManager::Instance->OnClickConfirm(PopupManager::TopPopup());
        return true;
    }
    // The dialogs over the game's own screens answer first, the front one alone.
    if (auto* chooser = gameservices::SavedGameChooser::current()) {
        chooser->Close();
        return true;
    }
    if (CloudFolderPanel* folder = CloudFolderPanel::current()) {
        folder->Close();
        return true;
    }
    if (privacy::ConsentDialog::open > 0)
        if (auto* consent = FindObjectOfType<privacy::ConsentDialog>()) {
            consent->Back();
            return true;
        }
    // These two take the key themselves.
    if (gameservices::SignInDialog::Current() || FindObjectOfType<gameservices::LeaderboardScreen>()) return true;
    if (PopupManager::Dismiss()) return true;
    // Must come before the loop, which uses each owner without a null check.
    std::erase_if(closers_, [](const Closer& c) { return !c.owner; });
    // Inactive owners are passed over but stay registered: with A, B and C added in that order and
    // C inactive, B answers.
    for (auto it = closers_.rbegin(); it != closers_.rend(); ++it)
        if (it->owner->isActiveAndEnabled()) {
            // The closer may register others: call a copy.
            const std::function<void()> close = it->close;
            // The iterator must not be used after this call, since a registration inside it can
            // reallocate closers_.
            close();
            return true;
        }
    if (CloseMenuPanel()) return true;
    GameManager* gm = GameManager::Instance;
    if (!gm) return false;
    if (gm->playing && !paused_) {
        Pause();
        return true;
    }
    if (!gm->playing && gm->losePanel && gm->losePanel->activeInHierarchy() && ScorePanel::Instance) {
        ScorePanel::Instance->OnClickReturnToMenu();
        return true;
    }
    return false;
}

// The menu's click handlers are toggles, so one may be called only for a panel already found open;
// on a closed panel it would open it.
bool BackKey::CloseMenuPanel() {
    MainMenu* menu = FindObjectOfType<MainMenu>();
    if (!menu || !menu->isActiveAndEnabled()) return false;
    const auto open = [](const Ref<SceneObject>& panel) { return panel && panel->activeSelf(); };
    if (open(menu->options)) menu->OnClickOptions();
    else if (open(menu->store)) menu->OnClickStore();
    else if (open(menu->inventory)) menu->OnClickInventory();
    else if (open(menu->upgrades)) menu->OnClickUpgrades();
    else return false;
    return true;
}

void BackKey::Pause() {
    paused_ = true;
    Time::timeScale = 0;
    PopupBuilder popup(PAUSE_TITLE, PAUSE_TEXT, nullptr, true, true,
                       [](SceneObject*) { Resume(); },
                       [](SceneObject*) {
                           // Time runs again before the menu is asked for, so the return does not
                           // start with timeScale at 0.
                           Resume();
                           if (GameManager::Instance) GameManager::Instance->ReturnToMenu();
                       });
    popup.confirmLabel = RESUME_TEXT;
    popup.declineLabel = MENU_TEXT;
    // With no popup there is no button to call Resume(), and the game would stay frozen.
    if (!popup.Show()) Resume();
}

void BackKey::Resume() {
    paused_ = false;
    Time::timeScale = 1;
}

}  // namespace wl
