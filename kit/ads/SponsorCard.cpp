/*
 * Builds the sponsor card's widgets in code and runs its countdown to a single outcome. Open
 * creates the canvas, fills in the card component and draws the first state; OnUpdate then adds
 * real time until the duration is reached. Running out, skipping and being destroyed all lead to
 * Finish, which lets only the first of them through to the callback.
 */
#include "kit/ads/SponsorCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetBuild.h"

namespace wl::ads {
namespace {

using widgets::Place;

Text& Words(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const std::string& text,
            float fontSize) {
    return widgets::Words(name, parent, position, size, text, fontSize, Color::white());
}

}  // namespace

SponsorCard& SponsorCard::Open(const Sponsor& sponsor, float seconds, Finished onFinished) {
    Canvas& canvas = Canvas::Create("Sponsor Card");
    canvas.scaleMode = CanvasScaleMode::Expand;
    canvas.sortingOrder = SORTING_ORDER;
    KeepAcrossScenes(canvas.sceneObject());
    RectTransform& root = canvas.rectTransform();

    // The backdrop catches every touch, so nothing under the card is pressed.
    auto& back = RectTransform::Create("Backdrop", &root).sceneObject().AddComponent<Image>();
    back.rectTransform().StretchToParent();
    back.SetColor(sponsor.background);

    auto& panel = Place("Panel", root, {0, 80}, {900, 900}).sceneObject().AddComponent<Image>();
    panel.SetSprite(InterfaceSprites::PANEL);
    panel.type = ImageType::Sliced;
    panel.SetColor({1, 1, 1, 0.92f});
    // The panel is decoration: touches on it go on to the backdrop, which absorbs them.
    panel.raycastTarget = false;
    const Color ink{0.1f, 0.14f, 0.22f, 1};
    Words("Presented By", panel.rectTransform(), {0, 330}, {800, 80}, "A word from our sponsor", 44).SetColor(ink);
    Words("Sponsor", panel.rectTransform(), {0, 120}, {820, 260}, sponsor.name, 92).SetColor(ink);
    Words("Tagline", panel.rectTransform(), {0, -110}, {800, 180}, sponsor.tagline, 52).SetColor(ink);

    auto& card = canvas.sceneObject().AddComponent<SponsorCard>();
    card.duration = seconds;
    card.onFinished_ = std::move(onFinished);
    card.countdown = &Words("Countdown", panel.rectTransform(), {0, -300}, {800, 90}, "", 56);
    card.countdown->SetColor(ink);

    auto& track = Place("Bar Track", root, {0, -560}, {BAR_WIDTH, 36}).sceneObject().AddComponent<Image>();
    track.SetColor({0, 0, 0, 0.35f});
    track.raycastTarget = false;
    RectTransform& fill = Place("Bar", track.rectTransform(), {0, 0}, {0, 36});
    // Anchor and pivot both sit at the middle of the left edge, so widening the bar in Refresh
    // makes it grow to the right only.
    fill.SetAnchors({0, 0.5f}, {0, 0.5f});
    fill.SetPivot({0, 0.5f});
    auto& fillImage = fill.sceneObject().AddComponent<Image>();
    fillImage.SetColor({1, 0.85f, 0.3f, 1});
    fillImage.raycastTarget = false;
    card.bar = &fill;

    auto& skipBack = Place("Skip", root, {360, 820}, {280, 120}).sceneObject().AddComponent<Image>();
    skipBack.SetSprite(InterfaceSprites::BUTTON);
    skipBack.type = ImageType::Sliced;
    skipBack.SetColor({0.15f, 0.15f, 0.2f, 0.85f});
    auto& skip = skipBack.sceneObject().AddComponent<Button>();
    skip.SetTargetGraphic(&skipBack);
    Words("Caption", skipBack.rectTransform(), {0, 0}, {260, 100}, "Skip >", 50);
    // The handler keeps a plain pointer, which works because the button sits under the same canvas
    // object that carries the card.
    SponsorCard* self = &card;
    skip.onClick.Add(Delegate<>::FromCallable([self] { self->Skip(); }));
    card.skipButton = &skip;

    // Fills in the countdown text, created empty, and the bar before the first OnUpdate.
    card.Refresh();
    return card;
}

// Rounding up keeps a started second on show: with duration 5 and elapsed 1.2, 3.8 becomes 4. Past
// the end the max holds it at 0, which Refresh words as the earned reward.
int SponsorCard::secondsShown() const {
    return static_cast<int>(std::ceil(std::max(0.0f, duration - elapsed)));
}

void SponsorCard::Skip() { Finish(false); }

void SponsorCard::OnUpdate() {
    // Guards against further frames between the outcome and the object's removal.
    if (finished_) return;
    elapsed += Time::unscaledDeltaTime;
    Refresh();
    if (elapsed >= duration) Finish(true);
}

void SponsorCard::OnDestroy() {
    // A card taken down from outside counts as not watched to the end.
    Finish(false);
}

// Reports the outcome once, then takes the card down. The flag is set before the callback and
// before Destroy, so a Skip made by the callback, or the OnDestroy that follows, finds the card
// finished and returns.
void SponsorCard::Finish(bool completed) {
    if (finished_) return;
    finished_ = true;
    if (onFinished_) {
        // Moved to a local first, so the card no longer holds the callback while it runs.
        Finished done = std::move(onFinished_);
        done(completed);
    }
    // When Finish was reached through OnDestroy the object is already going and must not be
    // destroyed again.
    if (!sceneObject().destroying()) Destroy(sceneObject());
}

void SponsorCard::Refresh() {
    const int left = secondsShown();
    if (countdown) countdown->SetText(left > 0 ? "Reward in " + std::to_string(left) : "Reward earned!");
    // With duration 5 and elapsed 2 the share is 0.4 and the bar 320 wide; the clamp stops a late
    // frame from pushing it past the track.
    if (bar) bar->SetSizeDelta({BAR_WIDTH * std::clamp(elapsed / duration, 0.0f, 1.0f), 36});
}

}  // namespace wl::ads
