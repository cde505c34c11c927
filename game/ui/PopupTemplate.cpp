/*
 * Describes the scene objects a popup is made of and records the ones PopupManager needs in a
 * PopupComponents on the root. The template holds placeholder texts, sizes and a picture, which
 * the manager replaces or removes for each request. Its layout and the manager's animation depend
 * on each other: the title and the text each need a panel of their own as parent, since Open
 * scales that parent.
 */
#include "game/ui/PopupTemplate.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/FitTextHeight.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/UiBuild.h"

namespace wl {

const Template& PopupTemplate::Get() {
    // Built on the first call and kept for the rest of the program, so the manager can hold a
    // plain pointer to it.
    static const Template popup{"Popup", [](SceneObject& root) {
        RectTransform& rt = RectTransform::Of(root);
        rt.StretchToParent();
        // This image must stay on the root itself, where PopupManager looks for it when a request
        // lets presses through.
        auto& catcher = root.AddComponent<Image>();
        catcher.SetColor({0.02f, 0.05f, 0.1f, 0.55f});

        Image& window = ui::Picture("Window", rt, {0, 0}, {860, 1000}, InterfaceSprites::PANEL,
                                    {0.95f, 0.97f, 1.0f, 1});
        RectTransform& w = window.rectTransform();
        auto& parts = root.AddComponent<PopupComponents>();

        RectTransform& heading = ui::Rect("Heading", w, {0, 390}, {780, 140});
        parts.title = &ui::Label("Title", heading, {0, 0}, {780, 140}, "Title", 80, {0.1f, 0.2f, 0.35f, 1});

        // The body is a scroll view: a text longer than it scrolls, clipped to it.
        RectTransform& body = ui::Rect("Body", w, {0, 60}, {760, 480});
        // Starts at zero because a delayed bounce leaves the scale alone until the delay ends; at
        // full size the body would show during the wait.
        body.transform().SetLocalScale(Vector3(0.0f));
        body.sceneObject().AddComponent<RectMask2D>();
        auto& scroll = body.sceneObject().AddComponent<ScrollRect>();
        scroll.horizontal = false;
        Text& text = ui::Label("Text", body, {0, 0}, {760, 480}, "Content", 46, {0.15f, 0.2f, 0.3f, 1});
        text.SetWordWrapping(true);
        RectTransform& textRect = text.rectTransform();
        // Anchored across the body's top edge with the pivot at the top: a width delta of 0 means
        // the body's own width, and a taller text grows downwards from its first line.
        textRect.SetAnchors({0, 1}, {1, 1});
        textRect.SetPivot({0.5f, 1});
        textRect.SetAnchoredPosition({0, 0});
        textRect.SetSizeDelta({0, 480});
        scroll.SetContent(&textRect);
        auto& fit = text.sceneObject().AddComponent<FitTextHeight>();
        fit.text = &text;
        fit.viewport = &body;
        parts.text = &text;

        Image& picture = ui::Picture("Picture", w, {0, 60}, {260, 260}, InterfaceSprites::STAR);
        picture.transform().SetLocalScale(Vector3(0.0f));
        picture.raycastTarget = false;
        parts.image = &picture;

        // These captions remain when the request leaves its labels empty.
        parts.confirm = &ui::MakeButton("Confirm", w, {180, -380}, {340, 150}, "OK", {0.3f, 0.75f, 0.45f, 1});
        parts.decline = &ui::MakeButton("Decline", w, {-180, -380}, {340, 150}, "No", {0.85f, 0.35f, 0.35f, 1});
    }};
    return popup;
}

}  // namespace wl
