#pragma once
// The distance counter at the top of the screen: whole meters followed by
// "m", coloured by the game speed, sliding in at run start and out at game
// over. Its decorations under `secondaryGroup` open only in portrait.
#include <cstdint>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/Gradient.h"

namespace wl {

class CanvasGroup;
class RectTransform;
class Text;

class MeterCounter : public Component {
public:
    static constexpr float HIDDEN_Y = 300;
    static constexpr float SHOWN_Y = -33;

    static inline MeterCounter* Instance = nullptr;
    static inline bool isShown = false;

    Gradient speedColor;
    Ref<CanvasGroup> secondaryGroup;
    Ref<Text> tmp;
    Ref<CanvasGroup> group;

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void FadeIn();
    void FadeOut();

    WL_STATICS_RESET(MeterCounter);

private:
    // The rects under `secondaryGroup`, its own left out; with `skipBasicText`
    // also those that carry a basic text, which keep their width.
    std::vector<RectTransform*> SecondaryElements(bool skipBasicText) const;
    RectTransform* Holder() const;
    // Ends the counter's running and waiting tweens.
    void Stop();
    std::int64_t shownMeters_ = -1;
};

}  // namespace wl
