#pragma once
// One entry of the boat list: shows its boat in full colour while it is the
// chosen boat and tinted otherwise, and chooses it when tapped. The boat is
// the one the entry's inventory item widget shows.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace wl {
class Image;
}

namespace wl::economy {
class InventoryItemWidget;
}

namespace wl {

class BoatItem : public Component {
public:
    Color unselectedColor{0.35f, 0.35f, 0.35f, 1};
    // The picture widgets of the entry (itself and its active children) and
    // the colour each shows while this boat is chosen.
    std::vector<Ref<Image>> images;
    std::vector<Color> origColors;
    std::string key;
    bool selected = false;
    // Shown while this boat is chosen; outside the entry's pictures, so never tinted.
    Ref<SceneObject> chosenMark;

    // The inventory item widget on the entry, if any.
    economy::InventoryItemWidget* view() const;

    void Init();
    void UpdateUI();
    void OnClick();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace wl
