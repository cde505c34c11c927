/*
 * Builds the saved-game panel out of widgets and carries one choice from it back to the caller's
 * callback. Open fills a new chooser with the request, a store and an already loaded list, and
 * BuildRows turns that list into rows; it runs again after each successful deletion. Choosing,
 * closing and outside destruction all end in Finish, which answers at most once. Deletion alone
 * leaves the main thread: its disk work runs in the background and its result comes back through
 * GameServices::Complete.
 */
#include "kit/gameservices/SavedGameChooser.h"

#include <ctime>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/gameservices/CloudSavedGames.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/KitWidgets.h"

namespace wl::gameservices {

using namespace widgets;

namespace {
// Rows step down from ROWS_TOP by ROW_HEIGHT, so the default three sit at 330, 80 and -170. A
// fourth would land at -420, level with the status line at -400.
constexpr float ROW_HEIGHT = 250;
constexpr float ROWS_TOP = 330;
}  // namespace

// Forgets the chooser without finishing it, so no callback runs from here.
void SavedGameChooser::ResetStatics() { current_ = nullptr; }

// Rounds down to whole minutes: 59999 ms is still "less than a minute", as is a negative time, and
// 3900000 ms is 65 minutes, shown as "1 h 05 min".
std::string SavedGameChooser::PlayedText(std::int64_t playedMs) {
    const std::int64_t minutes = playedMs / 60000;
    if (minutes < 1) return "less than a minute";
    if (minutes < 60) return std::to_string(minutes) + " min";
    const std::int64_t m = minutes % 60;
    return std::to_string(minutes / 60) + " h " + (m < 10 ? "0" : "") + std::to_string(m) + " min";
}

std::string SavedGameChooser::DateText(std::int64_t modifiedMs) {
    const std::time_t seconds = static_cast<std::time_t>(modifiedMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

SavedGameChooser& SavedGameChooser::Open(const ChooserRequest& request, const SavedGameStore& store,
                                         std::vector<SavedGameMetadata> games, SelectCallback done) {
    // One chooser at a time: a second request closes the first without a choice.
    if (SavedGameChooser* open = current_.get()) open->Close();
    Canvas& canvas = Canvas::Create("Saved Game Chooser");
    canvas.sortingOrder = SORTING_ORDER;
    KeepAcrossScenes(canvas.sceneObject());
    RectTransform& root = canvas.rectTransform();
    auto& dim = RectTransform::Create("Backdrop", &root).sceneObject().AddComponent<Image>();
    dim.rectTransform().StretchToParent();
    dim.SetColor({0, 0, 0, 0.55f});

    // Where the game's menu panels are, so the one it opens over is wholly covered.
    Image& panel = Panel("Panel", root, {0, 60}, {940, 1300}, PAPER);
    RectTransform& p = panel.rectTransform();
    Words("Title", p, {0, 540}, {820, 130}, request.title, 84);
    auto& chooser = canvas.sceneObject().AddComponent<SavedGameChooser>();
    chooser.request_ = request;
    chooser.store_ = store;
    chooser.games_ = std::move(games);
    chooser.done_ = std::move(done);
    chooser.rows_ = &Place("Rows", p, {0, 0}, {900, 1000});
    chooser.statusText = &Words("Status", p, {0, -400}, {860, 90}, "", 40, RED);
    Button& close = Press("Close", p, {0, -540}, {320, 140}, "Close", RED);
    Ref<SavedGameChooser> self = &chooser;
    close.onClick.Add(Delegate<>::FromCallable([self] {
        if (self) self->Close();
    }));
    // BuildRows needs rows_, request_ and games_, so it comes after they are set.
    chooser.closeButton = &close;
    chooser.BuildRows();
    current_ = &chooser;
    return chooser;
}

void SavedGameChooser::BuildRows() {
    if (!rows_) return;
    for (Transform* row : rows_->transform().children()) Destroy(row->sceneObject());
    chooseButtons.clear();
    deleteButtons.clear();
    shown_.clear();
    // A negative limit becomes 0 here; cast directly to size_t it would turn into a huge one.
    const auto most = static_cast<std::size_t>(std::max(0, request_.maxDisplayed));
    for (const SavedGameMetadata& g : games_)
        if (shown_.size() < most) shown_.push_back(g);
    if (shown_.empty()) {
        Words("Empty", *rows_, {0, 100}, {820, 120}, "No saved games yet", 52, GREY);
        return;
    }
    // Each button captures its row index, which is also its index in shown_ and chooseButtons.
    // That holds because all of them are rebuilt together.
    Ref<SavedGameChooser> self = this;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const SavedGameMetadata& g = shown_[i];
        const float y = ROWS_TOP - ROW_HEIGHT * static_cast<float>(i);
        Image& back = Panel("Row " + std::to_string(i + 1), *rows_, {0, y}, {880, ROW_HEIGHT - 20}, {1, 1, 1, 1});
        back.raycastTarget = false;
        RectTransform& r = back.rectTransform();
        const float textX = request_.allowDelete ? -140.0f : -90.0f;
        Words("Name", r, {textX, 60}, {560, 70}, g.name, 50);
        Words("Saved", r, {textX, 0}, {560, 56}, "Saved " + DateText(g.modifiedMs), 38, GREY);
        Words("Played", r, {textX, -55}, {560, 56},
              "Played " + PlayedText(g.playedMs) + (g.deviceName.empty() ? "" : " on " + g.deviceName), 34, GREY);
        Button& choose = Press("Choose", r, {request_.allowDelete ? 260.0f : 320.0f, request_.allowDelete ? 45.0f : 0.0f},
                               {220, 100}, "Load", BLUE);
        choose.onClick.Add(Delegate<>::FromCallable([self, i] {
            if (self) self->Choose(i);
        }));
        chooseButtons.push_back(&choose);
        if (!request_.allowDelete) continue;
        Button& del = Press("Delete", r, {260, -60}, {220, 90}, "Delete", RED);
        del.onClick.Add(Delegate<>::FromCallable([self, i] {
            if (self) self->Delete(i);
        }));
        deleteButtons.push_back(&del);
    }
}

// Refused while any deletion is pending, since the chosen row could be the very file being moved
// away.
void SavedGameChooser::Choose(std::size_t row) {
    if (finished_ || row >= shown_.size() || deleting_ > 0) return;
    Finish(CloudSavedGames::HandleOf(shown_[row], false, CloudSavedGames::KeyOf(store_, shown_[row].name)));
}

void SavedGameChooser::Delete(std::size_t row) {
    if (finished_ || row >= shown_.size() || !request_.allowDelete) return;
    // The name is copied because a row number may mean another game by the time the deletion
    // completes. The task also takes its own copy of the store, so it can finish after the chooser
    // is gone.
    const std::string name = shown_[row].name;
    ++deleting_;
    Ref<SavedGameChooser> self = this;
    GameServices::RunInBackground([store = store_, name, self] {
        const std::string error = store.Delete(name);
        GameServices::Complete([self, name, error] {
            if (!error.empty()) Log::Error("saved games: " + error);
            else Log::Info("saved games: deleted " + name);
            // The chooser may have closed meanwhile; the outcome has been logged by then, and
            // there is no panel left to update.
            SavedGameChooser* chooser = self.get();
            if (!chooser) return;
            --chooser->deleting_;
            if (!error.empty()) {
                if (chooser->statusText) chooser->statusText->SetText("Could not delete " + name);
                return;
            }
            // games_ keeps the entries beyond the display limit too, so the rebuild moves the next
            // one up into the freed place.
            std::erase_if(chooser->games_, [&](const SavedGameMetadata& g) { return g.name == name; });
            chooser->BuildRows();
        });
    });
}

void SavedGameChooser::Close() { Finish(nullptr); }

void SavedGameChooser::Finish(SavedGameHandle game) {
    if (finished_) return;
    // Set before Destroy, so the Finish call from OnDestroy returns at once instead of answering a
    // second time.
    finished_ = true;
    if (current_.get() == this) current_ = nullptr;
    // The callback is moved to a local so that it outlives this component, and runs last, when
    // current_ no longer points here: it may open another chooser.
    SelectCallback done = std::move(done_);
    // When OnDestroy led here the object is already going down and must not be destroyed again.
    if (!sceneObject().destroying()) Destroy(sceneObject());
    if (done) done(std::move(game), "");
}

// Taken down from outside (a scene load does not, it survives them): no choice.
void SavedGameChooser::OnDestroy() { Finish(nullptr); }

}  // namespace wl::gameservices
