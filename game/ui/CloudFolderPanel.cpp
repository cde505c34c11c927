/*
 * Builds a panel offering places for the cloud folder and hands the picked one to GameServices.
 * Open() returns the panel that is already up, or creates a canvas, fills choices_ from the
 * folders found under HOME and makes one button per choice. A press goes to Pick(), which sets or
 * resets the folder, and Refresh() then reads the folder back to update the label and the button
 * colours. choices_ and choiceButtons share their indices.
 */
#include "game/ui/CloudFolderPanel.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/UiBuild.h"
#include "kit/gameservices/GameServices.h"

namespace wl {
namespace {
const Color INK{0.1f, 0.2f, 0.35f, 1};
const Color BLUE{0.25f, 0.55f, 0.85f, 1};
const Color CHOSEN{0.25f, 0.7f, 0.35f, 1};
// The folders sync tools make in a home folder by default.
const char* const SYNC_TOOL_FOLDERS[][2] = {
    {"Dropbox", "Dropbox"},     {"Sync", "Syncthing"},    {"Nextcloud", "Nextcloud"}, {"ownCloud", "ownCloud"},
    {"OneDrive", "OneDrive"},   {"pCloudDrive", "pCloud"}, {"MEGA", "MEGA"},           {"Seafile", "Seafile"},
};
// Counts the "This computer only" entry too, so at most four sync tools are offered, the earliest
// in the table winning.
constexpr std::size_t MOST_CHOICES = 5;
}  // namespace

void CloudFolderPanel::ResetStatics() { current_ = nullptr; }

std::filesystem::path CloudFolderPanel::HomeFolder() {
    const char* home = std::getenv("HOME");
    // An unset, empty or relative HOME gives an empty path, which Choices() answers with the first
    // entry alone.
    return home && *home == '/' ? std::filesystem::path(home) : std::filesystem::path();
}

std::vector<CloudFolderPanel::Choice> CloudFolderPanel::Choices(const std::filesystem::path& home) {
    std::vector<Choice> choices{{"This computer only", {}}};
    if (home.empty()) return choices;
    for (const auto& [folder, tool] : SYNC_TOOL_FOLDERS) {
        std::error_code ec;
        if (choices.size() >= MOST_CHOICES) break;
        // Tests the tool's own folder, not the game folder inside it, which need not exist yet.
        // The error_code overload makes an unreadable path count as absent instead of throwing.
        if (std::filesystem::is_directory(home / folder, ec))
            choices.push_back({std::string(tool) + " (~/" + folder + "/" + GAME_FOLDER + ")", home / folder / GAME_FOLDER});
    }
    return choices;
}

CloudFolderPanel& CloudFolderPanel::Open() {
    if (CloudFolderPanel* open = current_.get()) return *open;
    AnalyticsManager::LogUI("optionsCloudFolder", DesignEventType::Clicked);
    Canvas& canvas = Canvas::Create("Cloud Folder Panel");
    canvas.sortingOrder = SORTING_ORDER;
    RectTransform& root = canvas.rectTransform();
    Image& dim = ui::Picture("Backdrop", root, {0, 0}, {0, 0}, nullptr, {0, 0, 0, 0.55f});
    dim.rectTransform().StretchToParent();
    // Where the menu's panels are, so the options panel under it is wholly covered.
    Image& back = ui::Picture("Panel", root, {0, 60}, {940, 1300}, InterfaceSprites::PANEL, {0.95f, 0.97f, 1, 1});
    RectTransform& p = back.rectTransform();
    ui::Label("Title", p, {0, 540}, {820, 130}, TITLE, 80, INK);
    ui::Label("Explanation", p, {0, 400}, {840, 150},
              "Keep your progress in a folder a sync tool shares with your other computers.", 40, INK);
    auto& panel = canvas.sceneObject().AddComponent<CloudFolderPanel>();
    // Must be filled before the buttons are made and keep its order afterwards, because each
    // button remembers only its index.
    panel.choices_ = Choices(HomeFolder());
    panel.currentText = &ui::Label("Current", p, {0, -400}, {860, 110}, "", 32, INK);
    // The handlers hold a Ref, so a press arriving after the panel is gone does nothing.
    Ref<CloudFolderPanel> self = &panel;
    for (std::size_t i = 0; i < panel.choices_.size(); ++i) {
        // Rows step down by 150 with buttons 120 high, leaving gaps of 30: the first sits at 240,
        // the second at 90, the third at -60.
        Button& b = ui::MakeButton("Choice " + std::to_string(i + 1), p, {0, 240 - 150 * static_cast<float>(i)},
                                   {820, 120}, panel.choices_[i].caption, BLUE);
        b.onClick.Add(Delegate<>::FromCallable([self, i] {
            if (self) self->Pick(i);
        }));
        panel.choiceButtons.push_back(&b);
    }
    Button& close = ui::MakeButton("Close", p, {0, -540}, {320, 140}, "Close", {0.85f, 0.4f, 0.35f, 1});
    close.onClick.Add(Delegate<>::FromCallable([self] {
        if (self) self->Close();
    }));
    panel.closeButton = &close;
    panel.Refresh();
    current_ = &panel;
    return panel;
}

void CloudFolderPanel::Pick(std::size_t index) {
    if (index >= choices_.size()) return;
    // An empty folder marks the local choice, which is a reset to the default and not a path to
    // store.
    if (choices_[index].folder.empty())
        gameservices::GameServices::ResetCloudFolder();
    else
        gameservices::GameServices::SetCloudFolder(choices_[index].folder);
    Refresh();
}

void CloudFolderPanel::Refresh() {
    const std::filesystem::path now = gameservices::GameServices::CloudFolder();
    if (currentText) currentText->SetText("Now: " + now.string());
    for (std::size_t i = 0; i < choiceButtons.size() && i < choices_.size(); ++i) {
        Button* b = choiceButtons[i].get();
        if (!b) continue;
        // The local choice has no path of its own, so it is matched against the default location.
        // Paths compare as written, without resolving links, and a folder set by other means
        // leaves every button blue.
        const bool chosen = choices_[i].folder.empty() ? now == Application::persistentDataPath() / "cloud"
                                                       : now == choices_[i].folder;
        if (Image* image = b->GetComponent<Image>()) image->SetColor(chosen ? CHOSEN : BLUE);
    }
}

void CloudFolderPanel::Close() {
    // Cleared before the destruction, so an Open() that follows at once builds a new panel instead
    // of returning this dying one.
    if (current_.get() == this) current_ = nullptr;
    if (!sceneObject().destroying()) Destroy(sceneObject());
}

}  // namespace wl
