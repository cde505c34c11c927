/*
 * Builds and redraws a small panel for one item definition. The builders create the icon and name
 * parts, attach the component and hand it the parts through SetParts. Setting a key, setting parts
 * or enabling the widget leads to Refresh, which reads the catalog and the inventory afresh.
 * Nothing here listens to inventory events, so a changed count needs one of those calls to show.
 */
#include "kit/economy/InventoryItemWidget.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/economy/Economy.h"
#include "kit/economy/IconSprites.h"

namespace wl::economy {

InventoryItemWidget& InventoryItemWidget::Build(RectTransform& parent) {
    RectTransform& root = RectTransform::Create("Inventory Item", &parent);
    root.SetSizeDelta(SIZE);
    return BuildOn(root);
}

InventoryItemWidget& InventoryItemWidget::BuildOn(RectTransform& root) {
    RectTransform& iconRect = RectTransform::Create("Icon", &root);
    iconRect.SetAnchoredPosition({0, 30});
    // Both sides come from the width of 280, giving 240 by 220.
    iconRect.SetSizeDelta({SIZE.x - 40, SIZE.x - 60});
    Image& icon = iconRect.sceneObject().AddComponent<Image>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    RectTransform& nameRect = RectTransform::Create("Name", &root);
    nameRect.SetAnchoredPosition({0, -SIZE.y / 2 + 40});
    nameRect.SetSizeDelta({SIZE.x, 70});
    Text& name = nameRect.sceneObject().AddComponent<Text>();
    name.SetFontSize(40);
    name.SetAlignment(TextAlignment::Center);
    name.raycastTarget = false;

    InventoryItemWidget& widget = root.sceneObject().AddComponent<InventoryItemWidget>();
    widget.SetParts(&icon, &name);
    return widget;
}

void InventoryItemWidget::SetDefinitionKey(std::string key) {
    definitionKey_ = std::move(key);
    Refresh();
}

const ItemDefinition* InventoryItemWidget::definition() const {
    if (!Economy::IsInitialised()) return nullptr;
    return Economy::catalog().FindItem(definitionKey_);
}

std::size_t InventoryItemWidget::count() const {
    return Economy::IsInitialised() ? Economy::inventory().CountOf(definitionKey_) : 0;
}

void InventoryItemWidget::SetParts(Image* icon, Text* nameText) {
    icon_ = icon;
    nameText_ = nameText;
    // A newly set Image has not been given the sprite yet, and Refresh would skip it if the old
    // key were remembered.
    pictureOf_.clear();
    Refresh();
}

void InventoryItemWidget::Refresh() {
    const ItemDefinition* d = definition();
    if (Text* name = nameText_.get()) {
        const std::size_t owned = count();
        // Owning none or one gives the bare name, owning three adds " x3", and an unknown key
        // blanks the text.
        name->SetText(!d ? std::string() : owned > 1 ? d->name + " x" + std::to_string(owned) : d->name);
    }
    if (Image* picture = icon_.get(); picture && d && pictureOf_ != d->key) {
        picture->SetSprite(IconSprites::Of(*d, InterfaceSprites::STAR));
        pictureOf_ = d->key;
    }
}

void InventoryItemWidget::OnEnable() { Refresh(); }

}  // namespace wl::economy
