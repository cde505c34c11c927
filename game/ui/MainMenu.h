#pragma once
// The main menu on top of "Main": animates the title and buttons in, opens
// and closes its panels (each open moves the upgrade bar out, each close
// brings it back), and on start plays the start animation, hands over to
// the run controller's first run at 2.3 s, hides itself at 4.6 s and has the
// menu scene unloaded at 6.9 s. A start pressed before the menu is ready
// waits for it, so the player always gets a run.
#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Animator;
class Button;
class CanvasGroup;
class RectTransform;

class MainMenu : public Component {
public:
    static inline bool ready = false;
    // Raised when the start animation begins, with the punch time.
    static inline Event<float> OnClose;
    static constexpr const char* IDLE_PARAMETER = "DoIdle";
    // The menu buttons' ripples slow to this share of their emission as the buttons fall away.
    static constexpr float RIPPLES_START_EMISSION = 0.3f;

    Ref<Animator> animator;
    Ref<SceneObject> options;
    Ref<SceneObject> inventory;
    Ref<SceneObject> store;
    Ref<SceneObject> buttons;
    Ref<RectTransform> title;
    Ref<RectTransform> upgradeBar;
    Ref<SceneObject> upgrades;
    // The start control, for whoever presses it in code (the pilot).
    Ref<Button> startButton;

    static constexpr float HAND_OVER_AT = 2.3f;
    static constexpr float HIDE_AT = 4.6f;
    static constexpr float UNLOAD_AT = 6.9f;

    void OnCreate() override;
    void OnStart() override { DoOpenAnimation(); }

    void OnClickStart();
    void OnClickInventory();
    void OnClickStore();
    void OnClickUpgrades();
    void OnClickOptions();
    void OnClickLeaderboard();
    void OnClickGallery();

    void OpenUI(RectTransform& panel);
    void CloseUI(RectTransform& panel);
    void ShowUpgradeBar();
    void HideUpgradeBar();
    void DoOpenAnimation();
    void DoStartGameAnimation();
    void OnMenuReady();
    void OnOutAnimDone();

    bool starting() const { return starting_; }

    WL_STATICS_RESET(MainMenu);

private:
    void TogglePanel(Ref<SceneObject>& panel, const char* event, bool resetUpgrades);
    void MoveUpgradeBar();
    bool starting_ = false;
    bool barMoving_ = false;
    float barTargetX_ = 0;
    bool startWaiting_ = false;
};

}  // namespace wl
