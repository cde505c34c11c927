#pragma once
// The floating "+N" over a collected pickup: pops up, then fades. Keeps its
// text, height, scale and alpha as a model until the text widget draws it.
#include <string>

#include "engine/core/Component.h"

namespace wl {

enum class PickupTextType { Coin = 0, Gem = 1 };

class PickupText : public Component {
public:
    PickupTextType textType = PickupTextType::Coin;
    float originalPosY = 0;
    std::string text;
    float alpha = 1;

    void OnStart() override;
};

}  // namespace wl
