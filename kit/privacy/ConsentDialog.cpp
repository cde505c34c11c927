/*
 * Builds the consent dialog entirely in code and carries it through to a single answer. Open lays
 * out the canvas, window, toggle rows and buttons, and the button handlers call back into the
 * dialog component on that canvas. Confirm, Dismiss and OnDestroy share the answered_ flag, so a
 * dialog raises either completed or dismissed, and only once. The privacy notice is a second panel
 * built on request; notice, noticeText and noticeScroll are set and cleared together, and the
 * per-frame methods do nothing without them.
 */
#include "kit/privacy/ConsentDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/storage/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetBuild.h"

namespace wl::privacy {
namespace {

const Color INK{0.1f, 0.16f, 0.28f, 1};
const Color SOFT_INK{0.25f, 0.3f, 0.4f, 1};
const Color ACCENT{0.2f, 0.55f, 0.85f, 1};
// The notice's view, which its page fills at least.
constexpr float NOTICE_VIEW_HEIGHT = 1400;

using widgets::Place;
using widgets::Words;

Image& Picture(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const char* sprite,
               Color color) {
    return widgets::Sliced(name, parent, position, size, sprite, color);
}

// The caption's box is 40 units narrower and 20 shorter than the button, so a 640 by 110 button
// gives its words 600 by 90.
Button& Pressable(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size,
                  const std::string& caption, Color color) {
    return widgets::CaptionButton(name, parent, position, size, caption, color, 48, {size.x - 40, size.y - 20});
}

}  // namespace

void ConsentToggle::SetOnDescription(std::string text) {
    onDescription_ = std::move(text);
    Refresh();
}

// A row whose toggle is missing or gone counts as off, so it can never report consent.
bool ConsentToggle::isOn() const { return toggle && toggle->isOn(); }

const std::string& ConsentToggle::currentDescription() const {
    return isOn() || offDescription.empty() ? onDescription_ : offDescription;
}

// Setting the toggle without notifying also skips the handler that refreshes the row, so the
// description is refreshed here by hand.
void ConsentToggle::Show(bool on) {
    if (toggle) toggle->SetIsOnWithoutNotify(on);
    Refresh();
}

void ConsentToggle::Refresh() {
    if (description) description->SetText(currentDescription());
}

void ConsentDialog::ResetStatics() {
    opened = 0;
    open = 0;
}

ConsentDialog& ConsentDialog::Open(const ConsentDialogContent& content, bool dismissible) {
    Canvas& canvas = Canvas::Create("Consent Dialog");
    canvas.sortingOrder = SORTING_ORDER;
    KeepAcrossScenes(canvas.sceneObject());
    RectTransform& root = canvas.rectTransform();

    // The dim catches every touch, so nothing under the dialog is pressed.
    auto& dim = RectTransform::Create("Backdrop", &root).sceneObject().AddComponent<Image>();
    dim.rectTransform().StretchToParent();
    dim.SetColor({0.02f, 0.05f, 0.1f, 0.7f});

    Image& window = Picture("Window", root, {0, 0}, {1000, 1760}, InterfaceSprites::PANEL, {0.95f, 0.97f, 1, 1});
    RectTransform& w = window.rectTransform();
    Words("Title", w, {0, 790}, {900, 110}, content.title, 70, INK);
    Words("Explanation", w, {0, 610}, {900, 240}, content.text, 40, SOFT_INK);

    // The component sits on the canvas's own object, so destroying that object in Close takes down
    // the whole dialog.
    auto& dialog = canvas.sceneObject().AddComponent<ConsentDialog>();
    dialog.dismissible = dismissible;
    // Kept as a copy because OpenNotice reads the notice's title and resource long after Open has
    // returned.
    dialog.content_ = content;
    const float rowHeight = 230;
    // Rows step down by rowHeight from here: 390, 160, -70. Each is 214 tall, which leaves a gap
    // of 16 between neighbours.
    float y = 390;
    for (const ConsentToggleContent& c : content.toggles) {
        RectTransform& row = Place(c.id, w, {0, y}, {920, rowHeight - 16});
        Image& box = Picture("Toggle", row, {-390, 30}, {120, 120}, InterfaceSprites::BUTTON, {0.82f, 0.86f, 0.92f, 1});
        Toggle& toggle = box.sceneObject().AddComponent<Toggle>();
        toggle.SetTargetGraphic(&box);
        Image& mark = Picture("Checkmark", box.rectTransform(), {0, 0}, {76, 76}, InterfaceSprites::CHECK, ACCENT);
        mark.type = ImageType::Simple;
        // The mark lies on top of the box, so it lets touches through to the box beneath.
        mark.raycastTarget = false;
        toggle.SetGraphic(&mark);
        toggle.SetIsOnWithoutNotify(false);
        Words("Label", row, {70, 70}, {760, 64}, c.label, 46, INK, TextAlignment::Left);
        Text& description = Words("Description", row, {70, -70}, {760, 200}, "", 32, SOFT_INK, TextAlignment::TopLeft);
        auto& item = row.sceneObject().AddComponent<ConsentToggle>();
        item.id = c.id;
        item.toggle = &toggle;
        item.description = &description;
        item.offDescription = c.offDescription;
        // Set last, because it refreshes the row at once: the toggle, the text and the off
        // description must be in place for the right words to show.
        item.SetOnDescription(c.onDescription);
        // The handler holds a Ref and tests it, so a change arriving after the row is gone does
        // nothing.
        Ref<ConsentToggle> ref = &item;
        toggle.onValueChanged.Add(Delegate<bool>::FromCallable([ref](bool) {
            if (ref) ref->Refresh();
        }));
        dialog.toggles.push_back(ref);
        y -= rowHeight;
    }

    ConsentDialog* self = &dialog;
    Button& link = Pressable("Notice Link", w, {0, -630}, {640, 110}, content.noticeLinkLabel, {0.45f, 0.55f, 0.7f, 1});
    link.onClick.Add(Delegate<>::FromCallable([self] { self->OpenNotice(); }));
    dialog.noticeButton = &link;
    Button& confirm = Pressable("Confirm", w, {0, -770}, {640, 130}, content.confirmLabel, {0.25f, 0.65f, 0.4f, 1});
    confirm.onClick.Add(Delegate<>::FromCallable([self] { self->Confirm(); }));
    dialog.confirmButton = &confirm;
    ++opened;
    ++open;
    return dialog;
}

// Rows that are gone are skipped; the first match wins, and an unknown id gives null.
ConsentToggle* ConsentDialog::FindToggle(std::string_view id) const {
    for (const Ref<ConsentToggle>& t : toggles)
        if (t && t->id == id) return t.get();
    return nullptr;
}

// answered_ is set before the event is raised, so a listener that confirms or dismisses again, or
// the later OnDestroy, cannot report a second answer. Two toggles with the same id would share one
// entry, the later one winning.
void ConsentDialog::Confirm() {
    if (answered_) return;
    answered_ = true;
    std::map<std::string, bool> values;
    for (const Ref<ConsentToggle>& t : toggles)
        if (t) values[t->id] = t->isOn();
    // A dialog without toggles reports an absent result rather than an empty map, so listeners
    // must test it before reading.
    const Results results = values.empty() ? Results() : Results(std::move(values));
    completed.Raise(*this, results);
    Close();
}

// Also returns false once an answer has been given, even for a dismissible dialog.
bool ConsentDialog::Dismiss() {
    if (!dismissible || answered_) return false;
    answered_ = true;
    dismissed.Raise(*this);
    Close();
    return true;
}

// A listener may already have destroyed the dialog during the event, hence the test.
void ConsentDialog::Close() {
    if (!sceneObject().destroying()) Destroy(sceneObject());
}

// Runs for every way the dialog ends, so the count of open dialogs is lowered here and not in
// Close.
void ConsentDialog::OnDestroy() {
    --open;
    // Taken down from outside before an answer: whoever waits hears it went.
    if (answered_) return;
    answered_ = true;
    dismissed.Raise(*this);
}

void ConsentDialog::OpenNotice() {
    if (notice) return;
    RectTransform& root = RectTransform::Of(sceneObject());
    Image& panel = Picture("Privacy Notice", root, {0, 0}, {1000, 1760}, InterfaceSprites::PANEL, {1, 1, 1, 1});
    RectTransform& p = panel.rectTransform();
    Words("Title", p, {0, 790}, {900, 110}, content_.noticeTitle, 64, INK);

    // The notice scrolls inside its view, clipped to it.
    RectTransform& view = Place("View", p, {0, 0}, {900, NOTICE_VIEW_HEIGHT});
    view.sceneObject().AddComponent<RectMask2D>();
    auto& scroll = view.sceneObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.movementType = ScrollMovement::Clamped;
    auto& catcher = view.sceneObject().AddComponent<Image>();
    catcher.SetColor({1, 1, 1, 0});
    const std::optional<std::string> text = Resources::LoadText(content_.noticeResource);
    Text& body = Words("Text", view, {0, 0}, {900, NOTICE_VIEW_HEIGHT},
                       text ? *text : "The privacy notice is missing from this copy of the game.", 36, INK,
                       TextAlignment::TopLeft);
    RectTransform& bodyRect = body.rectTransform();
    // Anchored and pivoted at the view's top edge, the page keeps the view's width and grows
    // downwards. Its height is the words' plus 40, but at least the view's: 3000 gives 3040, 500
    // gives 1400.
    bodyRect.SetAnchors({0, 1}, {1, 1});
    bodyRect.SetPivot({0.5f, 1});
    bodyRect.SetAnchoredPosition({0, 0});
    bodyRect.SetSizeDelta({0, std::max(NOTICE_VIEW_HEIGHT, body.preferredHeight() + 40)});
    scroll.SetContent(&bodyRect);
    noticeText = &body;
    noticeScroll = &scroll;

    ConsentDialog* self = this;
    Button& back = Pressable("Back", p, {0, -790}, {480, 120}, "Back", {0.45f, 0.55f, 0.7f, 1});
    back.onClick.Add(Delegate<>::FromCallable([self] { self->CloseNotice(); }));
    notice = &panel.sceneObject();
}

void ConsentDialog::OnUpdate() {
    // The arrow keys (a gamepad's d-pad) read the notice without a pointer.
    if (!noticeScroll || !noticeText) return;
    const int steps = (Input::GetKeyDown(KeyCode::UpArrow) ? 1 : 0) - (Input::GetKeyDown(KeyCode::DownArrow) ? 1 : 0);
    // The part of the page that does not fit in the view. When it is zero or less there is nothing
    // to scroll, and returning then also avoids dividing by zero below.
    const float hidden = noticeText->rectTransform().rect().height - NOTICE_VIEW_HEIGHT;
    if (steps == 0 || !(hidden > 0)) return;
    noticeScroll->StopMovement();
    Vector2 at = noticeScroll->normalizedPosition();
    // Position 1 is the top and 0 the bottom, so a key's step becomes a share of the hidden
    // height: with 1600 units hidden, 160 moves it by 0.1.
    at.y = std::clamp(at.y + static_cast<float>(steps) * NOTICE_KEY_STEP / hidden, 0.0f, 1.0f);
    noticeScroll->SetNormalizedPosition(at);
}

void ConsentDialog::OnLateUpdate() {
    // The notice's page grows to the height its words need, so all of it scrolls into view.
    if (!noticeText) return;
    RectTransform& page = noticeText->rectTransform();
    const float wanted = std::max(NOTICE_VIEW_HEIGHT, noticeText->preferredHeight() + 40);
    // Differences of up to half a unit are ignored, so rounding does not resize the page every
    // frame.
    if (std::isfinite(wanted) && std::fabs(page.rect().height - wanted) > 0.5f)
        page.SetSizeWithCurrentAnchors(RectAxis::Vertical, wanted);
}

void ConsentDialog::Back() {
    if (notice) {
        CloseNotice();
        return;
    }
    if (Dismiss()) return;
    if (confirmButton) FocusNavigator::Focus(confirmButton.get());
}

// The references are cleared at once, which stops the per-frame work and lets OpenNotice build a
// new panel.
void ConsentDialog::CloseNotice() {
    if (notice) Destroy(*notice);
    notice = nullptr;
    noticeText = nullptr;
    noticeScroll = nullptr;
}

}  // namespace wl::privacy
