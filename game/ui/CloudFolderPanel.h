#pragma once
// The options screen's cloud folder setting: where the saved game and the
// leaderboard files are kept. The player picks this computer alone (the data
// folder's "cloud") or a Wakeline folder inside the synced folder of a sync
// tool found in their home folder, so another computer syncing the same
// folder shares the progress. The choice is remembered by the game services;
// any other folder is one `--cloud-dir` away.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Button;
class Text;

class CloudFolderPanel : public Component {
public:
    static constexpr int SORTING_ORDER = 31400;
    static constexpr const char* TITLE = "Cloud folder";
    static constexpr const char* GAME_FOLDER = "Wakeline";

    struct Choice {
        std::string caption;
        // Empty: this computer only.
        std::filesystem::path folder;
    };
    // This computer, then a Wakeline folder in each sync tool's folder that
    // exists under `home`.
    static std::vector<Choice> Choices(const std::filesystem::path& home);
    static std::filesystem::path HomeFolder();

    static CloudFolderPanel& Open();
    static CloudFolderPanel* current() { return current_.get(); }

    const std::vector<Choice>& choices() const { return choices_; }
    std::vector<Ref<Button>> choiceButtons;
    Ref<Text> currentText;
    Ref<Button> closeButton;

    void Pick(std::size_t index);
    void Close();
    void Refresh();

    WL_STATICS_RESET(CloudFolderPanel);

private:
    static inline Ref<CloudFolderPanel> current_;
    std::vector<Choice> choices_;
};

}  // namespace wl
