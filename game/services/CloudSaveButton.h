#pragma once
// The options screen's cloud-save button: opens the saved-game chooser (or
// the log-in prompt when signed out) and records the press.
#include "engine/core/Component.h"

namespace wl {

class CloudSaveButton : public Component {
public:
    void OpenCloudSaveUI();
};

}  // namespace wl
