#pragma once
// Development only (`--dev --dev-scenario NAME`): drives the game into one
// of a few fixed states for screenshots and frame figures, calling the
// menu's and the run controller's own operations as a player's presses would.
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class DevScenarios : public Component {
public:
    // "menu": the menu, left to animate in. "store", "upgrades", "options": that
    // panel open. "credits": the options panel with the credits popup over it.
    // "panels": every panel opened in turn, each for a while. "tally": a run
    // lost twice (the continue in between), the game-over tally counting.
    // "consent": the consent dialog (a first launch's, else the options'
    // one); "privacy-notice": its privacy notice open over it. The other
    // scenarios answer a first launch's dialog with every toggle off.
    // "store-free": the store on its free videos page; "store-end": the store's
    // list turned to its end with the mouse wheel. "gallery": the gallery
    // scene with its boat list open.
    // "rating": the rating dialog over the menu. "gift": the coin gift of an
    // opened reminder (with notifications allowed). "log-popup": an error's
    // log popup.
    // "signin": the first sign-in's name dialog over the menu.
    // "leaderboard": the leaderboard screen over made-up boards.
    // "savedgames": signed in, the saved-game chooser over the options panel.
    // "privacy": the options' privacy dialog over the options panel (with
    // what is on record). "cloud-folder": the cloud folder panel over it.
    static const std::vector<std::string>& Names();
    static bool Known(const std::string& name);

    // True while the screen a scenario is about is fully shown (the menu
    // animated in, a panel open, the tally up), so frame figures can leave
    // out the way there. Without a scenario every frame counts.
    static inline bool screenShown = false;
    WL_STATICS_RESET(DevScenarios);

    explicit DevScenarios(std::string name) : name_(std::move(name)) {}

    void OnStart() override;

private:
    Routine Play();
    std::string name_;
};

}  // namespace wl
