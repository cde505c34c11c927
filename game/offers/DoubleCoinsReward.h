#pragma once
// The after-run offer to double the run's coins with a video. The tally
// shows it after a run with coins; a run hides it when it starts.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class DoubleCoinsReward : public Component {
public:
    static inline DoubleCoinsReward* Instance = nullptr;

    void OnCreate() override { Instance = this; }
    void OnDestroy() override;
    void Show();
    void Hide();

    WL_STATICS_RESET(DoubleCoinsReward);
};

}  // namespace wl
