/*
 * Grows and shrinks the boat list with tweens and scrolls it to the selected boat. No flag tells
 * whether it is open: open() reads the panel's scale, which OnCreate sets to 0 and the tweens
 * change. OnCreate has to run first, because it records the close button's place and the list's
 * elasticity that later steps return to. OpenPanel leads through a short timer to
 * ScrollToSelected, whose tween ends in OnCompleteScroll.
 */
#include "game/ui/GalleryUI.h"

#include <glm/mat3x3.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/BoatItem.h"
#include "game/economy/EconomyManager.h"

namespace wl {
namespace {

constexpr float OPEN_AT = 0.9f;

// The pivot of `rt` in the local space of `space`.
Vector2 PivotIn(RectTransform& rt, RectTransform& space) {
    // The third component of 1 makes the matrix's translation count, so this is the local origin
    // carried into drawing space.
    const glm::vec3 drawing = rt.matrix() * glm::vec3(0, 0, 1);
    const glm::vec3 local = space.inverseMatrix() * drawing;
    return {local.x, local.y};
}

}  // namespace

void GalleryUI::OnCreate() {
    // Has to be read before the button is lowered: a button placed at 300 is remembered as 300 and
    // then waits at 50.
    if (galleryCloseButton) origClosePosY = galleryCloseButton->anchoredPosition().y;
    if (inventoryPanel) inventoryPanel->transform().SetLocalScale(Vector3(0.0f));
    if (galleryCloseButton) galleryCloseButton->SetAnchoredPositionY(origClosePosY - CLOSE_BUTTON_DROP);
    if (galleryButton) galleryButton->transform().SetLocalScale(Vector3(1.0f));
    EconomyManager::UpdateBoatDatabase();
    scrollRect = GetComponentInChildren<ScrollRect>(true);
    if (scrollRect) origElasticity = scrollRect->elasticity;
}

void GalleryUI::OnClickExit() { SceneManager::LoadScene(EXIT_SCENE); }

bool GalleryUI::open() const { return inventoryPanel && inventoryPanel->transform().localScale().y > OPEN_AT; }

void GalleryUI::OnClickGallery() {
    if (open())
        ClosePanel();
    else
        OpenPanel();
}

void GalleryUI::OpenPanel() {
    if (inventoryPanel) UiTweens::Scale(*inventoryPanel, 1.0f, 1).Ease(Ease::OutBounce);
    if (galleryCloseButton) UiTweens::AnchorPosY(*galleryCloseButton, origClosePosY, 0.75f).Ease(Ease::OutBounce).Delay(0.9f);
    if (galleryButton) UiTweens::Scale(*galleryButton, 0.0f, 0.8f);
    Ref<GalleryUI> self = this;
    // The tween changes nothing and serves as a timer of 0.3, so the scrolling starts while the
    // panel is still growing.
    Tweens::Float([](float) {}, 0, 1, 0.3f).SetTarget(this).OnComplete([self] {
        if (self) self->ScrollToSelected();
    });
}

void GalleryUI::ClosePanel() {
    // The delay equals the close button's drop time, so the panel starts to shrink once the button
    // is down.
    if (inventoryPanel) UiTweens::Scale(*inventoryPanel, 0.0f, 0.3f).Delay(0.3f);
    if (galleryCloseButton)
        UiTweens::AnchorPosY(*galleryCloseButton, galleryCloseButton->anchoredPosition().y - CLOSE_BUTTON_DROP, 0.3f);
    if (galleryButton) UiTweens::Scale(*galleryButton, 1.0f, 1);
}

void GalleryUI::ScrollToSelected() {
    if (!scrollRect || !scrollRect->content()) return;
    RectTransform& content = *scrollRect->content();
    int count = 0;
    int selectedIndex = -1;
    Transform* selected = nullptr;  // the list entry holding the chosen boat's item
    for (Transform* child : content.transform().children()) {
        BoatItem* item = child->sceneObject().GetComponentInChildren<BoatItem>(true);
        // Children without a boat item are left out of the count, so the indexes number boats and
        // not children.
        if (!item) continue;
        item->Init();
        item->UpdateUI();
        if (item->selected) {
            selected = child;
            selectedIndex = count;
        }
        ++count;
    }
    if (!selected) return;
    RectTransform& view = RectTransform::Of(scrollRect->sceneObject());
    // Both pivots are taken in the view's space, so their difference does not depend on how far
    // the list is scrolled. Content at 0 with the entry at -900 gives d.y 900, as does content at
    // 200 with the entry at -700, and the target is 900 - 250 = 650.
    const Vector2 p = PivotIn(content, view);
    const Vector2 s = PivotIn(RectTransform::Of(selected->sceneObject()), view);
    const Vector2 d = p - s;
    // Of 10 boats, indexes 6 to 9 stop here, and a list of four or fewer never scrolls. Returning
    // before the elasticity is changed leaves nothing to restore.
    if (selectedIndex >= count - UNSCROLLED_LAST) return;
    // Stays at zero until the tween completes and OnCompleteScroll puts the recorded value back.
    scrollRect->elasticity = 0;
    // An axis the list does not scroll along keeps the content's present position.
    const Vector2 target{scrollRect->horizontal ? d.x : p.x, scrollRect->vertical ? d.y : p.y};
    Ref<GalleryUI> self = this;
    UiTweens::AnchorPos(content, target - Vector2(0, SCROLL_MARGIN), 0.8f).Ease(Ease::OutCubic).OnComplete([self] {
        if (self) self->OnCompleteScroll();
    });
}

void GalleryUI::OnCompleteScroll() {
    if (scrollRect) scrollRect->elasticity = origElasticity;
}

}  // namespace wl
