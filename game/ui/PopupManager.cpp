/*
 * Runs a popup's life from request to destruction. Both ShowPopup forms end in the long Show,
 * which instantiates the template, records the popup in openPopups, fills its parts and wires its
 * buttons, then lets Open start the bounces. A button press or the back key goes through OnClick,
 * which runs the stored callback and then Close; Close marks the popup as closing, shrinks it and
 * destroys it when the tween ends. The static calls work through Instance, which the first manager
 * claims in OnCreate and gives up in OnDestroy.
 */
#include "game/ui/PopupManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/UIAudioManager.h"
#include "game/ui/PopupComponents.h"

namespace wl {
namespace {
constexpr float HEADING_EXTRA = 0.3f;
constexpr float BODY_EXTRA = 0.3f;
constexpr float PICTURE_EXTRA = 0.7f;

// From `from` to `to`, the start taken when the delay is over, so a delayed
// element keeps its own scale until then.
Tween ScaleBetween(Transform& t, float from, float to, float duration) {
    // The getter gives `from` whatever scale the element has by then, so a popup closed halfway
    // through its bounce still shrinks from full size.
    return Tween::To([from] { return Vector3(from); }, [&t](const Vector3& s) { t.SetLocalScale(s); }, Vector3(to),
                     duration)
        .SetTarget(&t)
        // Popups move on real time: the pause popup opens while the game's clock stands still.
        .Unscaled();
}

void BounceIn(Transform& t, float duration, float delay) {
    ScaleBetween(t, 0, 1, duration).Ease(Ease::OutBounce).Delay(delay);
}
}  // namespace

void PopupManager::ResetStatics() { Instance = nullptr; }

void PopupManager::OnCreate() {
    // The first manager keeps the role; a later one destroys its own scene object and never
    // becomes Instance.
    if (Instance && Instance != this) {
        destroyedAsDuplicate_ = true;
        Destroy(sceneObject());
        return;
    }
    Instance = this;
}

void PopupManager::OnDestroy() {
    // The check matters for a duplicate: its destruction must not clear the pointer to the manager
    // that is still live.
    if (Instance == this) Instance = nullptr;
}

SceneObject* PopupManager::ShowPopup(const PopupBuilder* builder) {
    // The builder is read only during this call and its pointer is not kept, so a request on the
    // caller's stack will do.
    if (!builder || !Instance) {
        Log::Error("PopupBuilder or PopupManager was null, on stack or heap?");
        return nullptr;
    }
    return Instance->Show(*builder);
}

SceneObject* PopupManager::ShowPopup(const std::string& title, const std::string& text, const Sprite* graphic,
                                     bool showConfirmButton, bool showDeclineButton, PopupCallback confirmCallback,
                                     PopupCallback declineCallback, float textSize, TextAlignment textAlign,
                                     float delay, std::optional<Color> gfxTint, bool blockBackgroundRaycasts) {
    if (!Instance) {
        Log::Error("PopupBuilder or PopupManager was null, on stack or heap?");
        return nullptr;
    }
    return Instance->Show(title, text, graphic, showConfirmButton, showDeclineButton, std::move(confirmCallback),
                          std::move(declineCallback), textSize, textAlign, delay, gfxTint, blockBackgroundRaycasts);
}

bool PopupManager::IsOpen(const std::string& title) {
    if (!Instance) return false;
    // Entries are never removed from the list here, so references to destroyed popups have to be
    // skipped.
    for (const Ref<SceneObject>& popup : Instance->openPopups) {
        if (!popup) continue;
        auto* parts = popup->GetComponentInChildren<PopupComponents>(true);
        // The match is against the text the title label shows now. A popup that is shrinking away
        // still exists but no longer counts, so the same title can be shown again at once.
        if (parts && !parts->closing && parts->title && parts->title->text() == title) return true;
    }
    return false;
}

SceneObject* PopupManager::Show(const PopupBuilder& b) {
    // The callbacks are copied, not moved, because the request is const and stays with its caller.
    SceneObject* popup = Show(b.title, b.text, b.graphic, b.showConfirmButton, b.showDeclineButton, b.confirmCallback,
                              b.declineCallback, b.textSize, b.textAlignment, b.delay, b.graphicTint,
                              b.blockBackgroundRaycasts);
    auto* parts = popup ? popup->GetComponentInChildren<PopupComponents>(true) : nullptr;
    const auto relabel = [](Ref<Button>& button, const std::string& label) {
        // A button the request did not want was already destroyed and its reference cleared by the
        // long Show, so its caption is ignored.
        if (label.empty() || !button) return;
        if (auto* text = button->sceneObject().GetComponentInChildren<Text>(true)) text->SetText(label);
    };
    if (parts) {
        relabel(parts->confirm, b.confirmLabel);
        relabel(parts->decline, b.declineLabel);
    }
    return popup;
}

SceneObject* PopupManager::TopPopup() {
    if (!Instance) return nullptr;
    // Show appends to the list, so walking it backwards meets the newest popup first.
    for (auto it = Instance->openPopups.rbegin(); it != Instance->openPopups.rend(); ++it) {
        if (!*it) continue;
        auto* parts = (*it)->GetComponentInChildren<PopupComponents>(true);
        if (!parts || !parts->closing) return it->get();
    }
    return nullptr;
}

bool PopupManager::Dismiss() {
    SceneObject* top = TopPopup();
    if (!top) return false;
    auto* parts = top->GetComponentInChildren<PopupComponents>(true);
    // With a decline button present the back key passes confirm as false; with only a confirm
    // button, or no button at all, it passes true and the confirm callback runs.
    const bool declines = parts && parts->decline && parts->decline->sceneObject().activeSelf();
    Instance->OnClick(top, !declines);
    return true;
}

SceneObject* PopupManager::Show(const std::string& title, const std::string& text, const Sprite* graphic,
                                bool showConfirmButton, bool showDeclineButton, PopupCallback confirmCallback,
                                PopupCallback declineCallback, float textSize, TextAlignment textAlign, float delay,
                                std::optional<Color> gfxTint, bool blockBackgroundRaycasts) {
    if (!popupTemplate) {
        Log::Error("PopupManager has no popup template");
        return nullptr;
    }
    // The newest popup is the last child, so it draws above the others.
    SceneObject& popup = Instantiate(*popupTemplate, &transform());
    // The template's full-screen image sits on the popup's root; once it stops taking raycasts,
    // presses beside the window can reach what lies behind.
    if (!blockBackgroundRaycasts)
        if (auto* background = popup.GetComponent<Image>()) background->raycastTarget = false;

    auto* parts = popup.GetComponentInChildren<PopupComponents>(true);
    if (!parts) {
        Log::Error("The popup template has no PopupComponents");
        return &popup;
    }
    // The callbacks live on the popup itself, so several open popups each keep their own pair and
    // OnClick needs only the popup to find them.
    parts->confirmCallback = std::move(confirmCallback);
    parts->declineCallback = std::move(declineCallback);
    openPopups.emplace_back(&popup);

    if (parts->title) parts->title->SetText(title);
    if (parts->text) {
        parts->text->SetText(text);
        parts->text->SetAlignment(textAlign);
        if (textSize > 0) parts->text->SetFontSize(textSize);
    }
    if (parts->image) {
        if (!graphic) {
            Destroy(parts->image->sceneObject());
            // Open tests this reference before animating the picture, so it is cleared along with
            // the object.
            parts->image = nullptr;
        } else {
            parts->image->SetSprite(graphic);
            parts->image->SetColor(gfxTint.value_or(Color::white()));
            // The picture takes the top of the body and the words go under it.
            RectTransform::Of(parts->image->sceneObject()).SetAnchoredPosition({0, 190});
            // With centred pivots the picture covers y 90 to 290 and the body below covers -240 to
            // 60, which leaves a gap of 30 between them. Change these four values together.
            RectTransform::Of(parts->image->sceneObject()).SetSizeDelta({200, 200});
            if (parts->text && parts->text->transform().parent()) {
                RectTransform& body = RectTransform::Of(parts->text->transform().parent()->sceneObject());
                body.SetAnchoredPosition({0, -90});
                body.SetSizeDelta({760, 300});
            }
        }
    }

    Ref<SceneObject> ref = &popup;
    auto wire = [this, ref](Ref<Button>& button, bool show, bool confirm) {
        if (!button) return;
        if (!show) {
            Destroy(button->sceneObject());
            button = nullptr;
            return;
        }
        // The handler holds references instead of raw pointers, so a press that comes after the
        // manager is gone does nothing, and OnClick can test whether the popup still exists.
        Ref<PopupManager> self = this;
        button->onClick.Add(Delegate<>::FromCallable([self, ref, confirm] {
            if (self) self->OnClick(ref, confirm);
        }));
    };
    wire(parts->confirm, showConfirmButton, true);
    wire(parts->decline, showDeclineButton, false);

    Open(&popup, delay);
    return &popup;
}

void PopupManager::Open(SceneObject* popup, float delay) {
    if (!popup || !popup->alive()) return;
    // Scales the root, and with it everything inside, on top of the separate bounces below.
    BounceIn(popup->transform(), animationDuration, delay);
    auto* parts = popup->GetComponentInChildren<PopupComponents>(true);
    if (!parts) return;
    // The label's parent panel is scaled, so the panel grows together with its words. The
    // heading's own bounce takes no delay.
    if (parts->title && parts->title->transform().parent())
        BounceIn(*parts->title->transform().parent(), animationDuration + HEADING_EXTRA, 0);
    if (parts->text && parts->text->transform().parent())
        BounceIn(*parts->text->transform().parent(), animationDuration + BODY_EXTRA, delay);
    if (parts->image) BounceIn(parts->image->transform(), animationDuration + PICTURE_EXTRA, delay);
}

void PopupManager::Close(SceneObject* popup) {
    if (!popup || !popup->alive()) return;
    auto* parts = popup->GetComponentInChildren<PopupComponents>(true);
    if (parts) {
        // A second Close must not start another shrink, whose end would destroy the popup again.
        if (parts->closing) return;
        parts->closing = true;
    }
    Ref<SceneObject> ref = popup;
    // A bounce-in still running or waiting on the root would fight the shrink over the same scale,
    // so it is stopped first.
    Tweens::Kill(&popup->transform());
    ScaleBetween(popup->transform(), 1, 0, animationDuration)
        .Ease(Ease::InBounce)
        .OnComplete([ref] {
            // The popup may have been destroyed by other means while it shrank.
            if (ref) Destroy(*ref);
        });
}

void PopupManager::OnClickConfirm(SceneObject* popup) { OnClick(popup, true); }
void PopupManager::OnClickDecline(SceneObject* popup) { OnClick(popup, false); }

void PopupManager::OnClick(Ref<SceneObject> popup, bool confirm) {
    UIAudioManager::PlayClickSound();
    if (!popup) return;
    auto* parts = popup->GetComponentInChildren<PopupComponents>(true);
    if (!parts) {
        Close(popup.get());
        return;
    }
    // The reference is empty when the request left this button out; the callback still runs then,
    // which is how Dismiss answers a popup without buttons.
    Ref<Button>& pressed = confirm ? parts->confirm : parts->decline;
    if (pressed) {
        // The first press switches the button off, so a second press during the callback or the
        // shrink cannot run the callback again.
        if (!pressed->interactable()) return;
        pressed->SetInteractable(false);
    }
    const PopupCallback& callback = confirm ? parts->confirmCallback : parts->declineCallback;
    // A copy: the callback may show another popup or close this one.
    if (PopupCallback call = callback) call(popup.get());
    // Tested again because the callback may have destroyed the popup. If it only closed it, the
    // closing flag makes this call a no-op.
    if (popup) Close(popup.get());
}

}  // namespace wl
