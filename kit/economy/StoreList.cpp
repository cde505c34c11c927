/*
 * Assembles a scrolling list from a masked viewport and a column inside it, then fills the column
 * with store items. Build wires the parts and hands the column to the list component; AddItem
 * appends a row and then has the column's height worked out afresh, so the scroll view has the
 * whole column to move.
 */
#include "kit/economy/StoreList.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "kit/economy/StoreItem.h"

namespace wl::economy {

StoreList& StoreList::Build(RectTransform& parent, Vector2 size) {
    RectTransform& viewport = RectTransform::Create("Store List", &parent);
    viewport.SetSizeDelta(size);
    SceneObject& o = viewport.sceneObject();
    o.AddComponent<RectMask2D>();

    // The column hangs from the viewport's top edge and grows downwards.
    RectTransform& content = RectTransform::Create("Content", &viewport);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    // The anchors span the viewport's full width, so a width delta of 0 means equally wide; the
    // height is the padding alone while there are no rows.
    content.SetSizeDelta({0, 2 * PADDING});
    auto& column = content.sceneObject().AddComponent<VerticalLayoutGroup>();
    column.spacing = SPACING;
    column.padding = {PADDING, PADDING, PADDING, PADDING};
    column.childAlignment = TextAnchor::UpperCenter;
    column.childForceExpandWidth = false;
    column.childForceExpandHeight = false;

    ScrollRect& scroll = o.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.SetContent(&content);

    StoreList& list = o.AddComponent<StoreList>();
    list.SetContent(&content);
    return list;
}

StoreItem& StoreList::AddItem(const std::string& transactionKey) {
    RectTransform* column = content_.get();
    // Without a column the item goes straight under the list's own object, and FitContent then
    // changes nothing.
    StoreItem& item = StoreItem::Build(column ? *column : RectTransform::Of(sceneObject()), transactionKey);
    FitContent();
    return item;
}

void StoreList::SetContent(RectTransform* content) { content_ = content; }

std::vector<StoreItem*> StoreList::items() const { return GetComponentsInChildren<StoreItem>(); }

void StoreList::FitContent() {
    RectTransform* column = content_.get();
    if (!column) return;
    const auto rows = static_cast<float>(column->GetComponentsInChildren<StoreItem>(true).size());
    // Gaps lie only between rows: three items give 2 * 20 + 3 * 150 + 2 * 16 = 522, and an empty
    // list gives 40.
    const float height = 2 * PADDING + rows * StoreItem::SIZE.y + (rows > 0 ? (rows - 1) * SPACING : 0.0f);
    column->SetSizeDelta({0, height});
}

}  // namespace wl::economy
