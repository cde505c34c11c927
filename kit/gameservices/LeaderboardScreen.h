#pragma once
// The leaderboard screen: a panel over the game with a tab per board, the
// top 20 of the chosen board with rank, name and value, and the signed-in
// player's own best and rank under them (shown even when outside the top
// 20). Close (or Escape) takes it away, back to what was under it.
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/gameservices/Providers.h"

namespace wl {
class Button;
class Image;
class Text;
}  // namespace wl

namespace wl::gameservices {

class LeaderboardScreen : public Component {
public:
    static constexpr int SORTING_ORDER = 30000;
    static constexpr int ROWS = 20;
    static constexpr const char* TITLE = "Leaderboards";

    // Opens the screen on the first board, or returns the one already open.
    static LeaderboardScreen* Open();

    // Shows board `index` of GameServices::leaderboards(), loading it.
    void Select(int index);
    void Close();

    int selected() const { return selected_; }
    bool loading() const { return loading_; }
    // What the screen shows now: the board as it was loaded.
    const BoardView& shown() const { return shown_; }

    std::vector<Ref<Button>> tabs;
    std::vector<Ref<Image>> tabBacks;
    struct Row {
        Ref<Text> rank;
        Ref<Text> name;
        Ref<Text> value;
    };
    std::vector<Row> rows;
    Row own;
    Ref<Text> ownCaption;
    Ref<Text> status;
    Ref<Button> closeButton;

    void OnUpdate() override;
    void OnDestroy() override;

    WL_STATICS_RESET(LeaderboardScreen);

private:
    void Show(const BoardView& view);

    static inline Ref<LeaderboardScreen> current_;
    int selected_ = -1;
    bool loading_ = false;
    // Answers to an earlier tab are dropped when another was chosen since.
    int request_ = 0;
    BoardView shown_;
    bool closed_ = false;
};

}  // namespace wl::gameservices
