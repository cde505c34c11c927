#pragma once
// A text that shows the run's score when asked (the scene binds the call).
#include "engine/core/Component.h"

namespace wl {

class Text;

class ScoreText : public Component {
public:
    Ref<Text> tmp;

    void OnCreate() override;
    void UpdateScoreText();
};

}  // namespace wl
