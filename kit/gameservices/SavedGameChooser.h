#pragma once
// The saved-game chooser: a panel over the game listing the player's saved
// games (at most the request's number), each with when it was saved, the time
// played and the computer that wrote it, a press to choose it and, when the
// request allows, one to delete it. There is never a "new saved game" entry.
// Choosing hands the saved game (not yet open) to the callback; closing
// hands it none. A deleted saved game is moved aside by the store, not erased.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/gameservices/SavedGame.h"
#include "kit/gameservices/SavedGameStore.h"

namespace wl {
class Button;
class RectTransform;
class Text;
}  // namespace wl

namespace wl::gameservices {

class SavedGameChooser : public Component {
public:
    static constexpr int SORTING_ORDER = 31500;

    static SavedGameChooser& Open(const ChooserRequest& request, const SavedGameStore& store,
                                  std::vector<SavedGameMetadata> games, SelectCallback done);
    static SavedGameChooser* current() { return current_.get(); }

    // "3 min", "1 h 05 min", "less than a minute".
    static std::string PlayedText(std::int64_t playedMs);
    // The local date and time, "2026-12-24 10:10".
    static std::string DateText(std::int64_t modifiedMs);

    // The rows shown, in order.
    const std::vector<SavedGameMetadata>& shown() const { return shown_; }
    std::vector<Ref<Button>> chooseButtons;
    std::vector<Ref<Button>> deleteButtons;
    Ref<Button> closeButton;
    Ref<Text> statusText;

    void Choose(std::size_t row);
    void Delete(std::size_t row);
    void Close();
    void OnDestroy() override;

    WL_STATICS_RESET(SavedGameChooser);

private:
    void BuildRows();
    void Finish(SavedGameHandle game);

    static inline Ref<SavedGameChooser> current_;
    ChooserRequest request_;
    SavedGameStore store_{{}, {}, {}, {}};
    std::vector<SavedGameMetadata> games_;
    std::vector<SavedGameMetadata> shown_;
    Ref<RectTransform> rows_;
    SelectCallback done_;
    bool finished_ = false;
    int deleting_ = 0;
};

}  // namespace wl::gameservices
