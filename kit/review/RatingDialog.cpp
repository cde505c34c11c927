/*
 * Builds the rating dialog in code and sees that it reports exactly one choice. Open lays out a
 * canvas with backdrop, card, stars and texts, adds the RatingDialog component to it and wires
 * each button to Choose. Choose calls the callback and then destroys the dialog's scene object;
 * OnDestroy goes through Choose as well when nothing was picked. The chosen_ flag joins the two
 * paths, so neither can report a second time.
 */
#include "kit/review/RatingDialog.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetBuild.h"

namespace wl::review {
namespace {

const Color INK{0.1f, 0.2f, 0.35f, 1};

using widgets::Place;
using widgets::Words;

Button& Choice(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const std::string& caption,
               Color color, Color ink, float fontSize) {
    // The caption's box is 30 narrower and 20 lower than the button: a 640 by 150 button gets 610
    // by 130.
    return widgets::CaptionButton(name, parent, position, size, caption, color, fontSize, {size.x - 30, size.y - 20},
                                  ink);
}

}  // namespace

const char* RatingActionName(RatingAction action) {
    switch (action) {
        case RatingAction::Refuse: return "Refuse";
        case RatingAction::Postpone: return "Postpone";
        case RatingAction::Feedback: return "Feedback";
        case RatingAction::Rate: return "Rate";
    }
    return "?";
}

RatingDialog& RatingDialog::Open(const DialogContent& content, Chosen onChosen) {
    Canvas& canvas = Canvas::Create("Rating Dialog");
    canvas.sortingOrder = SORTING_ORDER;
    RectTransform& root = canvas.rectTransform();

    auto& dim = RectTransform::Create("Backdrop", &root).sceneObject().AddComponent<Image>();
    dim.rectTransform().StretchToParent();
    dim.SetColor({0.02f, 0.05f, 0.1f, 0.6f});

    auto& card = Place("Card", root, {0, 0}, {880, 1080}).sceneObject().AddComponent<Image>();
    card.SetSprite(InterfaceSprites::PANEL);
    card.type = ImageType::Sliced;
    card.SetColor({0.95f, 0.97f, 1.0f, 1});
    card.raycastTarget = false;
    RectTransform& c = card.rectTransform();
    // The card springs up from a little smaller, as the game's popups bounce in.
    c.transform().SetLocalScale(Vector3(0.85f));
    // OutBack runs a little past full size before it settles at 1.0.
    Tweens::Scale(c.transform(), 1.0f, 0.3f).Ease(Ease::OutBack);

    Words("Title", c, {0, 420}, {800, 130}, content.title, 72, INK);
    for (int i = 0; i < 5; ++i) {
        // The stars sit at x = -280, -140, 0, 140 and 280; being 120 wide, they leave gaps of 20.
        auto& star = Place("Star " + std::to_string(i + 1), c, {static_cast<float>(i - 2) * 140.0f, 270}, {120, 120})
                         .sceneObject()
                         .AddComponent<Image>();
        star.SetSprite(InterfaceSprites::STAR);
        star.SetColor({1.0f, 0.78f, 0.2f, 1});
        star.raycastTarget = false;
    }
    Words("Text", c, {0, 90}, {780, 220}, content.text, 44, {0.15f, 0.2f, 0.3f, 1});

    auto& dialog = canvas.sceneObject().AddComponent<RatingDialog>();
    dialog.onChosen_ = std::move(onChosen);
    const Color light = Color::white();
    dialog.rate = &Choice("Rate", c, {0, -110}, {640, 150}, content.rate, {0.3f, 0.75f, 0.45f, 1}, light, 60);
    // Two buttons 310 wide at -165 and 165 span -320 to 320 with a gap of 20, the same width as
    // the Rate button above them.
    dialog.later = &Choice("Later", c, {-165, -290}, {310, 130}, content.later, {0.45f, 0.55f, 0.7f, 1}, light, 46);
    dialog.refuse = &Choice("No Thanks", c, {165, -290}, {310, 130}, content.refuse, {0.85f, 0.35f, 0.35f, 1}, light, 46);
    dialog.feedback = &Choice("Feedback", c, {0, -440}, {480, 100}, content.feedback, {0.85f, 0.88f, 0.93f, 1}, INK, 40);

    RatingDialog* self = &dialog;
    const auto wire = [self](Button& b, RatingAction action) {
        // The handler keeps a Ref and tests it before use, so a press that comes after the dialog
        // has gone does nothing.
        Ref<RatingDialog> ref = self;
        b.onClick.Add(Delegate<>::FromCallable([ref, action] {
            if (ref) ref->Choose(action);
        }));
    };
    wire(*dialog.rate, RatingAction::Rate);
    wire(*dialog.later, RatingAction::Postpone);
    wire(*dialog.refuse, RatingAction::Refuse);
    wire(*dialog.feedback, RatingAction::Feedback);
    return dialog;
}

// Pairs actions with buttons just as the wiring in Open does; a new action needs both.
Button* RatingDialog::ButtonFor(RatingAction action) const {
    switch (action) {
        case RatingAction::Rate: return rate.get();
        case RatingAction::Postpone: return later.get();
        case RatingAction::Refuse: return refuse.get();
        case RatingAction::Feedback: return feedback.get();
    }
    return nullptr;
}

void RatingDialog::Choose(RatingAction action) {
    if (chosen_) return;
    // Set before the callback runs, so a Choose from inside it, or the OnDestroy that follows from
    // Destroy below, returns at once.
    chosen_ = true;
    if (Chosen call = std::move(onChosen_)) call(action);
    // When the call comes from OnDestroy the object is already going, and must not be destroyed
    // again.
    if (!sceneObject().destroying()) Destroy(sceneObject());
}

void RatingDialog::OnDestroy() {
    // Gone without a choice (its scene went): the player may be asked again.
    if (!chosen_) Choose(RatingAction::Postpone);
}

}  // namespace wl::review
