#pragma once
// The store list widget: a scroll view of store items in one column. The
// economy's views find it to refresh every offer on it after a change.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace wl {
class RectTransform;
}

namespace wl::economy {

class StoreItem;

class StoreList : public Component {
public:
    static constexpr float SPACING = 16.0f;
    static constexpr float PADDING = 20.0f;

    // A list of `size` under `parent`: a masked viewport with a vertical scroll
    // view and the column the items go in.
    static StoreList& Build(RectTransform& parent, Vector2 size);

    // The column; null when the list was not built by Build and none was set.
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* content);

    // A new store item for the transaction as the column's last row; the
    // column grows to hold it.
    StoreItem& AddItem(const std::string& transactionKey);
    // The active store items on the list or below it, in order.
    std::vector<StoreItem*> items() const;

private:
    void FitContent();

    Ref<RectTransform> content_;
};

}  // namespace wl::economy
