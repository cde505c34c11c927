#pragma once
// Refreshes every boat offer once, at the end of the frame the store opens.
#include "engine/core/Component.h"

namespace wl {

class BoatStoreManager : public Component {
public:
    Routine UpdateUI();
    void OnEnable() override;
};

}  // namespace wl
