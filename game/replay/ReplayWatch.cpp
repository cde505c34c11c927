/*
 * Plays a run record through the live game. Begin waits for the game scene, makes the record the
 * source of RunReplay and starts the run; after that ShowFrame is called once per screen frame and
 * sets the clock before each engine step. Pause, speed and leaving are plain state that Press
 * changes and ShowFrame or the caller reads.
 */
#include "game/replay/ReplayWatch.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/replay/RunReplay.h"
#include "game/run/GameManager.h"

namespace wl {
namespace {

// Small at the foot of the screen, over the run and its popups.
Text& BuildBadge() {
    Canvas& canvas = Canvas::Create("Watching");
    canvas.scaleMode = CanvasScaleMode::Expand;
    canvas.sortingOrder = 900;
    RectTransform& rect = RectTransform::Create("Badge", &canvas.rectTransform());
    // Anchors and pivot sit at the bottom centre, so the 24 below is the gap between the badge and
    // the foot of the canvas.
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetAnchoredPosition({0, 24});
    rect.SetSizeDelta({1000, 56});
    auto& text = rect.sceneObject().AddComponent<Text>();
    text.SetFontSize(30);
    text.SetAlignment(TextAlignment::Center);
    text.SetColor({1, 1, 1, 0.85f});
    // Keeps the badge from catching pointer input meant for what lies under it.
    text.raycastTarget = false;
    return text;
}

}  // namespace

ReplayWatch::~ReplayWatch() {
    // The source points into this watch's record. It is cleared only while it is still ours, so
    // another watch's source stays in place.
    if (RunReplay::source == &record_) RunReplay::source = nullptr;
}

bool ReplayWatch::Begin(Engine& engine) {
    for (int i = 0; i < MAX_FRAMES_TO_GAME_SCENE && !GameManager::Instance; ++i) engine.Step();
    if (!GameManager::Instance) return false;
    engine.Step();
    // Set before FirstStart, so the run has the record as its source from its very start.
    RunReplay::source = &record_;
    GameManager::Instance->FirstStart();
    // The run is under way at once: the menu it would have been started from goes.
    GameManager::Instance->UnloadMenu();
    next_ = 0;
    badge_ = &BuildBadge();
    badge_->SetText(Label());
    return true;
}

bool ReplayWatch::PlayFrame(Engine& engine, FixedStepClock& clock) {
    if (finished()) return false;
    // A float step adds to the clock's double exactly, so the engine sees it again.
    clock.SetStep(static_cast<double>(record_.frames[next_].step));
    engine.Step();
    // Moves on after the step, so during it played() still gives the index of the frame being
    // played.
    ++next_;
    return true;
}

double ReplayWatch::ShowFrame(Engine& engine, FixedStepClock& clock, const std::function<void(bool)>& drawing) {
    if (badge_) badge_->SetText(Label());
    if (paused_ || finished()) {
        if (drawing) drawing(true);
        // A step of 0 makes Player::HandleInput return before it asks for input, so a pause uses
        // up nothing of the record.
        clock.SetStep(paused_ ? 0.0 : AFTER_STEP);
        engine.Step();
        return 0;
    }
    // At speed 4 with three frames left, this plays three.
    const auto frames = static_cast<std::uint32_t>(std::min<std::size_t>(static_cast<std::size_t>(speed_), record_.frames.size() - next_));
    double seconds = 0;
    for (std::uint32_t i = 0; i < frames; ++i) {
        if (drawing) drawing(i + 1 == frames);
        // Added before PlayFrame, which moves next_ on.
        seconds += static_cast<double>(record_.frames[next_].step);
        PlayFrame(engine, clock);
    }
    return seconds;
}

// The end outranks a pause: a finished record says "the end" even when paused.
std::string ReplayWatch::Label() const {
    const std::string state = finished() ? "the end" : paused_ ? "paused" : "\u00d7" + std::to_string(speed_);
    return "Watching " + state + " \u00b7 Esc leaves \u00b7 Space pauses \u00b7 1 2 4 speed";
}

void ReplayWatch::SetSpeed(int speed) {
    // A speed not in SPEEDS is ignored and the old one stays.
    if (std::find(std::begin(SPEEDS), std::end(SPEEDS), speed) != std::end(SPEEDS)) speed_ = speed;
}

void ReplayWatch::Press(KeyCode key) {
    switch (key) {
        // This just raises a flag; the caller has to look at left() and stop.
        case KeyCode::Escape: left_ = true; break;
        case KeyCode::Space:
        case KeyCode::P: paused_ = !paused_; break;
        case KeyCode::Alpha1: SetSpeed(1); break;
        case KeyCode::Alpha2: SetSpeed(2); break;
        case KeyCode::Alpha4: SetSpeed(4); break;
        default: break;
    }
}

}  // namespace wl
