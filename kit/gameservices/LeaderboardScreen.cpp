/*
 * Builds a leaderboard panel on its own canvas and keeps it filled from GameServices. Open makes
 * the widgets once, remembers the screen in a static reference and selects the first board.
 * Choosing a tab starts a load, and its answer comes back through a callback to Show, which
 * rewrites the rows, the player's own line and the status text. A request number ties an answer to
 * the latest choice. Closing marks the screen as closed before its object is destroyed, so that
 * Open can tell a dying screen from a usable one.
 */
#include "kit/gameservices/LeaderboardScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/KitWidgets.h"

namespace wl::gameservices {

using namespace widgets;

namespace {
constexpr float ROW_HEIGHT = 48;
constexpr float LIST_TOP = 430;
const Color OWN_BAND{1.0f, 0.86f, 0.45f, 1};

// Starts with empty text, which Show fills in later. Wrapping is off so that a long name stays on
// one line and does not run into the row below.
Text& Cell(const std::string& name, RectTransform& row, float x, float width, TextAlignment align, float size) {
    Text& t = Words(name, row, {x, 0}, {width, ROW_HEIGHT}, "", size);
    t.SetAlignment(align);
    t.SetWordWrapping(false);
    return t;
}

// The x offsets and widths here are repeated by the three headings in Open; change both together
// or the columns no longer line up.
LeaderboardScreen::Row MakeRow(const std::string& name, RectTransform& parent, float y, float size) {
    RectTransform& row = Place(name, parent, {0, y}, {820, ROW_HEIGHT});
    return {&Cell("Rank", row, -340, 120, TextAlignment::Right, size),
            &Cell("Name", row, -20, 460, TextAlignment::Left, size),
            &Cell("Value", row, 300, 220, TextAlignment::Right, size)};
}
}  // namespace

void LeaderboardScreen::ResetStatics() { current_ = nullptr; }

LeaderboardScreen* LeaderboardScreen::Open() {
    // A closed screen may still be referenced until OnDestroy runs, so closed_ is checked too and
    // a new screen is built in that case.
    if (LeaderboardScreen* open = current_.get(); open && !open->closed_) return open;
    Canvas& canvas = Canvas::Create("Leaderboard Screen");
    canvas.sortingOrder = SORTING_ORDER;
    RectTransform& root = canvas.rectTransform();
    auto& dim = RectTransform::Create("Backdrop", &root).sceneObject().AddComponent<Image>();
    dim.rectTransform().StretchToParent();
    dim.SetColor({0, 0, 0, 0.5f});

    Image& panel = Panel("Panel", root, {0, 40}, {960, 1560}, PAPER);
    RectTransform& p = panel.rectTransform();
    auto& screen = canvas.sceneObject().AddComponent<LeaderboardScreen>();
    Words("Title", p, {0, 690}, {860, 110}, TITLE, 80);

    const auto& boards = GameServices::leaderboards();
    // The max keeps the division valid when there are no boards.
    const float width = 860.0f / static_cast<float>(std::max<std::size_t>(1, boards.size()));
    Ref<LeaderboardScreen> self = &screen;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        // Centre of tab i: with 4 boards the width is 215, so the first tab sits at -322.5 and the
        // last at 322.5, each 195 wide to leave a gap of 20.
        const float x = -430 + width * (static_cast<float>(i) + 0.5f);
        Button& tab = Press(boards[i].name, p, {x, 570}, {width - 20, 100}, boards[i].name, GREY);
        const int index = static_cast<int>(i);
        tab.onClick.Add(Delegate<>::FromCallable([self, index] {
            if (self) self->Select(index);
        }));
        screen.tabs.push_back(&tab);
        screen.tabBacks.push_back(tab.sceneObject().GetComponent<Image>());
    }
    Words("Rank Heading", p, {-340, 490}, {120, 50}, "#", 36, GREY).SetAlignment(TextAlignment::Right);
    Words("Name Heading", p, {-20, 490}, {460, 50}, "Player", 36, GREY).SetAlignment(TextAlignment::Left);
    Words("Value Heading", p, {300, 490}, {220, 50}, "Best", 36, GREY).SetAlignment(TextAlignment::Right);
    // Rows go down from 430 in steps of 48, so the twentieth is centred at -482, just above the
    // "You" caption at -535.
    for (int i = 0; i < ROWS; ++i)
        screen.rows.push_back(MakeRow("Row " + std::to_string(i + 1), p, LIST_TOP - ROW_HEIGHT * static_cast<float>(i), 40));
    Image& band = Panel("Own Band", p, {0, -600}, {880, 80}, OWN_BAND);
    band.raycastTarget = false;
    screen.ownCaption = &Words("Own Caption", p, {0, -535}, {820, 46}, "You", 34, GREY);
    screen.own = MakeRow("Own Row", band.rectTransform(), 0, 44);
    screen.status = &Words("Status", p, {0, 0}, {820, 120}, "", 44, GREY);
    Button& close = Press("Close", p, {0, -705}, {320, 110}, "Close", RED);
    close.onClick.Add(Delegate<>::FromCallable([self] {
        if (self) self->Close();
    }));
    screen.closeButton = &close;
    // Set before Select, which comes last because the answer to its load needs the rows, own line
    // and status to exist. With no boards Select returns at once and selected_ stays -1.
    current_ = &screen;
    screen.Select(0);
    return &screen;
}

void LeaderboardScreen::Select(int index) {
    const auto& boards = GameServices::leaderboards();
    if (closed_ || index < 0 || index >= static_cast<int>(boards.size())) return;
    selected_ = index;
    for (std::size_t i = 0; i < tabBacks.size(); ++i)
        if (tabBacks[i]) tabBacks[i]->SetColor(static_cast<int>(i) == index ? BLUE : GREY);
    loading_ = true;
    if (status) status->SetText("Loading...");
    // Taken before the load starts, so the callback holds this request's own number. If tab 1 is
    // request 1 and tab 2 is request 2, a late answer to request 1 no longer matches and is
    // dropped. The old rows stay visible until the new answer arrives.
    const int request = ++request_;
    Ref<LeaderboardScreen> self = this;
    GameServices::LoadScores(boards[static_cast<std::size_t>(index)].name, ROWS, [self, request](const BoardView& v) {
        if (!self || self->request_ != request) return;
        self->Show(v);
    });
}

void LeaderboardScreen::Show(const BoardView& view) {
    loading_ = false;
    shown_ = view;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool filled = i < view.top.size();
        const Row& r = rows[i];
        // The player's own row in the list is found by comparing names, and is then drawn in blue.
        const bool mine = filled && view.own && view.top[i].player == view.own->player;
        if (r.rank) r.rank->SetText(filled ? std::to_string(view.top[i].rank) : "");
        if (r.name) {
            r.name->SetText(filled ? view.top[i].player : "");
            r.name->SetColor(mine ? BLUE : INK);
        }
        if (r.value) r.value->SetText(filled ? std::to_string(view.top[i].value) : "");
    }
    if (view.own) {
        own.rank->SetText(std::to_string(view.own->rank));
        own.name->SetText(view.own->player);
        own.value->SetText(std::to_string(view.own->value));
    } else {
        own.rank->SetText("");
        own.name->SetText(GameServices::PlayerName().empty() ? "" : GameServices::PlayerName() + ": no result yet");
        own.value->SetText("");
    }
    if (status)
        status->SetText(!view.error.empty() ? "The leaderboard cannot be read now."
                        : view.top.empty()  ? "No results yet: play a run!"
                                            : "");
}

void LeaderboardScreen::Close() {
    if (closed_) return;
    // Set before Destroy and the event, so a second Close returns early and the event is not
    // raised twice.
    closed_ = true;
    if (!sceneObject().destroying()) Destroy(sceneObject());
    GameServices::OnLeaderboardUIClosed.Raise();
}

void LeaderboardScreen::OnUpdate() {
    if (Input::GetKeyDown(KeyCode::Escape)) Close();
}

void LeaderboardScreen::OnDestroy() {
    closed_ = true;
    // A newer screen may already have taken the reference, and it must not be cleared by the old
    // one going away.
    if (current_.get() == this) current_ = nullptr;
}

}  // namespace wl::gameservices
