#pragma once
// The currency display widget: a currency's picture and the wallet balance,
// redrawn on every balance change. A counting number placed on it or below
// it (the game's CurrencyText) takes the balance over and reads the bound
// currency from here.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace wl {
class Image;
class RectTransform;
class Text;
}  // namespace wl

namespace wl::economy {

class CurrencyDisplay : public Component {
public:
    static constexpr Vector2 SIZE{320.0f, 96.0f};

    // A display of `size` under `parent`: the sprite `iconSprite` in a square
    // at its left and the balance beside it, in a font that fits the height.
    static CurrencyDisplay& Build(RectTransform& parent, const std::string& currencyKey, const std::string& iconSprite,
                                  Vector2 size = SIZE);

    std::string currencyKey;
    // Off while something else writes the balance text.
    bool writesBalance = true;

    Image* icon() const { return icon_.get(); }
    Text* text() const { return text_.get(); }
    void SetParts(Image* icon, Text* text);

    // The balance of the bound currency; 0 while the economy is not initialised.
    std::int64_t balance() const;
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBalanceChanged(const std::string& currency, std::int64_t oldBalance, std::int64_t newBalance);

    Ref<Image> icon_;
    Ref<Text> text_;
};

}  // namespace wl::economy
