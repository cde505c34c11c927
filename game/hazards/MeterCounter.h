#pragma once
// The distance counter at the top of the screen: whole meters followed by
// "m", coloured by the game speed, sliding in at run start and out at game
// over. Keeps its text and colour as a model until the text widget draws it.
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

namespace wl {

class GroupAlpha;

class MeterCounter : public Component {
public:
    static constexpr float HIDDEN_Y = 300;
    static constexpr float SHOWN_Y = -33;

    static inline MeterCounter* Instance = nullptr;
    static inline bool isShown = false;

    Gradient speedColor;
    Ref<Transform> secondaryGroup;
    Ref<GroupAlpha> group;

    std::string text;
    Color textColor = Color::white();

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void FadeIn();
    void FadeOut();

    WL_STATICS_RESET(MeterCounter);

private:
    std::vector<Transform*> SecondaryElements() const;
};

}  // namespace wl
