#pragma once
// The gallery's boat list panel: its button grows it open (and scrolls the
// list to the chosen boat, unless that boat is among the last four), its
// close button shrinks it away, and the exit leads back to "Main". The list
// is a scroll view among the component's children whose content holds one
// boat item per boat.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class RectTransform;
class ScrollRect;

class GalleryUI : public Component {
public:
    static constexpr const char* EXIT_SCENE = "Main";
    // How far below its place the close button waits while the panel is closed.
    static constexpr float CLOSE_BUTTON_DROP = 250;
    // The chosen boat comes to rest this far below the top of the list.
    static constexpr float SCROLL_MARGIN = 250;
    // The last this many boats are never scrolled to.
    static constexpr int UNSCROLLED_LAST = 4;

    Ref<RectTransform> inventoryPanel;
    Ref<RectTransform> galleryButton;
    Ref<RectTransform> galleryCloseButton;
    float origClosePosY = 0;
    Ref<ScrollRect> scrollRect;
    float origElasticity = 0;

    void OnCreate() override;

    // Press handlers.
    void OnClickExit();
    void OnClickGallery();

    // Open exactly when the panel's y scale is above 0.9.
    bool open() const;
    void OpenPanel();
    void ClosePanel();
    void ScrollToSelected();
    void OnCompleteScroll();
};

}  // namespace wl
