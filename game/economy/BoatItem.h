#pragma once
// One entry of the boat list: shows its boat in full colour while it is the
// chosen boat and tinted otherwise, and chooses it when tapped. The pictures'
// colours are kept as data until the picture widgets draw them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace wl {

class BoatItem : public Component {
public:
    Color unselectedColor{0.35f, 0.35f, 0.35f, 1};
    // The boat the entry's inventory item shows; set by the list.
    std::string itemKey;
    // Current colour of each picture of the entry, as authored in its template.
    std::vector<Color> images;
    std::vector<Color> origColors;
    std::string key;
    bool selected = false;

    void Init();
    void UpdateUI();
    void OnClick();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace wl
