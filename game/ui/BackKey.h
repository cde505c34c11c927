#pragma once
// What Esc (and a gamepad's east button) means at each moment of the game:
// the newest popup answers as its decline button would; otherwise a panel
// of the menu closes; during a run the game pauses under a popup offering
// "Resume" and "Menu" (the run's corner button asks the same way); on the
// game-over tally it is "Menu". Panels built
// later (leaderboards, saved games, the gallery) register their own closer.
#include <functional>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class BackKey : public Component {
public:
    static constexpr const char* PAUSE_TITLE = "Paused";
    static constexpr const char* PAUSE_TEXT = "The run waits for you.";
    static constexpr const char* RESUME_TEXT = "Resume";
    static constexpr const char* MENU_TEXT = "Menu";

    // While `owner` is alive, active and enabled, the back key runs `close`
    // before anything else (the newest registration first). Closers of
    // owners that went away are dropped.
    static void AddCloser(Component& owner, std::function<void()> close);

    // One back press, as the key does it; true when something answered.
    static bool Back();
    static bool paused() { return paused_; }
    // Stops the run under the popup offering "Resume" and "Menu".
    static void Pause();

    void OnUpdate() override;
    void OnDestroy() override;

    WL_STATICS_RESET(BackKey);

private:
    struct Closer {
        Ref<Component> owner;
        std::function<void()> close;
    };
    static void Resume();
    static bool CloseMenuPanel();

    static inline std::vector<Closer> closers_;
    static inline bool paused_ = false;
};

}  // namespace wl
