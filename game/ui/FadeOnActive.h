#pragma once
// A panel that appears and disappears behind a dip of the screen fade.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class CanvasGroup;

class FadeOnActive : public Component {
public:
    float fadeTime = 0.25f;
    Ref<CanvasGroup> group;

    void OnCreate() override;
    void OnEnable() override;
    // overrideV has no effect: the dip always lasts fadeTime each way.
    void OnClose(float overrideV);

    Routine FadeInEnum(float overrideV);
    Routine FadeOutEnum(float overrideV);
};

}  // namespace wl
