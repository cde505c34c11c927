/*
 * Builds a name prompt on its own canvas and hands the outcome to the callbacks it was given.
 * Typed characters go from OnUpdate through Type and Erase into name_, and each change ends in
 * Refresh, which redraws and re-checks the name. Confirm, Cancel and destruction lead to Finish,
 * which answers once and takes the dialog down.
 */
#include "kit/gameservices/SignInDialog.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "kit/gameservices/KitWidgets.h"
#include "kit/gameservices/PlayerProfile.h"

namespace wl::gameservices {

using namespace widgets;

void SignInDialog::ResetStatics() { current_ = nullptr; }

SignInDialog& SignInDialog::Open(const std::string& defaultName, Finished onFinished) {
    // A dialog that has answered is not joined: Finish has already taken its callbacks, so a new
    // one would never be called. When joining, defaultName is ignored and the name typed so far
    // stays.
    if (SignInDialog* open = current_.get(); open && !open->finished_) {
        if (onFinished) open->onFinished_.push_back(std::move(onFinished));
        return *open;
    }
    Canvas& canvas = Canvas::Create("Sign In Dialog");
    canvas.sortingOrder = SORTING_ORDER;
    KeepAcrossScenes(canvas.sceneObject());
    RectTransform& root = canvas.rectTransform();

    // The dim backdrop takes every touch meant for what lies under the dialog.
    auto& dim = RectTransform::Create("Backdrop", &root).sceneObject().AddComponent<Image>();
    dim.rectTransform().StretchToParent();
    dim.SetColor({0, 0, 0, 0.55f});

    Image& panel = Panel("Panel", root, {0, 80}, {920, 860}, PAPER);
    RectTransform& p = panel.rectTransform();
    Words("Title", p, {0, 330}, {820, 120}, TITLE, 84);
    Words("Explanation", p, {0, 190}, {820, 150}, "Choose the name the leaderboards show for you on this device.",
          44);
    Image& field = Panel("Name Field", p, {0, 20}, {760, 140}, {1, 1, 1, 1});
    field.raycastTarget = false;
    auto& dialog = canvas.sceneObject().AddComponent<SignInDialog>();
    dialog.nameText = &Words("Name", field.rectTransform(), {0, 0}, {720, 120}, "", 64);
    dialog.problemText = &Words("Problem", p, {0, -110}, {820, 100}, "", 38, RED);
    Button& confirm = Press("Sign In", p, {200, -300}, {340, 140}, "Sign in", BLUE);
    Button& cancel = Press("Cancel", p, {-200, -300}, {340, 140}, "Cancel", GREY);
    Ref<SignInDialog> self = &dialog;
    confirm.onClick.Add(Delegate<>::FromCallable([self] {
        if (self) self->Confirm();
    }));
    cancel.onClick.Add(Delegate<>::FromCallable([self] {
        if (self) self->Cancel();
    }));
    // Set before SetName, whose Refresh disables the button at once when the default name is not
    // valid.
    dialog.confirmButton = &confirm;
    if (onFinished) dialog.onFinished_.push_back(std::move(onFinished));
    dialog.SetName(defaultName);
    // The name is typed: a phone shows its keyboard while the dialog is open.
    Input::BeginTextEntry();
    dialog.askingText_ = true;
    current_ = &dialog;
    return dialog;
}

// Drops characters a name cannot have and cuts the rest at MAX_LENGTH, so name_ may end up shorter
// than the name given, even empty.
void SignInDialog::SetName(const std::string& name) {
    name_.clear();
    for (char32_t c : TextLayout::Decode(name))
        if (PlayerProfile::Allowed(c) && PlayerProfile::Length(name_) < PlayerProfile::MAX_LENGTH)
            name_ += TextLayout::Encode(c);
    Refresh();
}

void SignInDialog::Type(char32_t c) {
    if (!PlayerProfile::Allowed(c) || PlayerProfile::Length(name_) >= PlayerProfile::MAX_LENGTH) return;
    name_ += TextLayout::Encode(c);
    Refresh();
}

void SignInDialog::Erase() {
    if (name_.empty()) return;
    // The whole last character, however many bytes it takes.
    std::size_t at = name_.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(name_[at]) & 0xC0) == 0x80) --at;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. With "aé" (61 C3 A9),
    // at goes from 2 to 1 and the erase leaves "a".
    name_.erase(at);
    Refresh();
}

void SignInDialog::Confirm() {
    // Return gets here without the button, so disabling the button alone would not keep an invalid
    // name out.
    if (!PlayerProfile::Valid(name_)) {
        Refresh();
        return;
    }
    Finish(name_);
}

void SignInDialog::Cancel() { Finish(std::nullopt); }

void SignInDialog::OnUpdate() {
    if (finished_) return;
    // Typed text, not key codes: the keyboard's layout, Shift and a phone's
    // keyboard all arrive as the characters the player meant, with each
    // Backspace among them as '\b'.
    for (char32_t c : TextLayout::Decode(Input::inputString())) {
        if (c == U'\b')
            Erase();
        else
            Type(c);
    }
    // Read after the typed text, so characters from the same frame are part of the name confirmed.
    // With Escape down too, a valid name wins, since Finish ignores the second call.
    if (Input::GetKeyDown(KeyCode::Return)) Confirm();
    if (Input::GetKeyDown(KeyCode::Escape)) Cancel();
    // A caret that blinks at the end of the name.
    caretTime_ += Time::unscaledDeltaTime;
    if (nameText) nameText->SetText(name_ + (std::fmod(caretTime_, 1.0f) < 0.5f ? "|" : " "));
}

void SignInDialog::OnDestroy() { Finish(std::nullopt); }

void SignInDialog::Finish(const std::optional<std::string>& name) {
    if (finished_) return;
    // Set before the callbacks run, so one that calls Cancel or Open neither answers twice nor
    // joins this dialog.
    finished_ = true;
    if (askingText_) {
        askingText_ = false;
        Input::EndTextEntry();
    }
    auto callbacks = std::move(onFinished_);
    onFinished_.clear();
    for (auto& cb : callbacks) cb(name);
    // OnDestroy also ends here, when the object may already be going away.
    if (!sceneObject().destroying()) Destroy(sceneObject());
}

void SignInDialog::Refresh() {
    if (nameText) nameText->SetText(name_ + "|");
    const std::string problem = PlayerProfile::Problem(name_);
    if (problemText) problemText->SetText(problem);
    if (confirmButton) confirmButton->SetInteractable(problem.empty());
}

}  // namespace wl::gameservices
