#pragma once
// The store item widget: one offer of the store, drawn with its picture, its
// name, its price (or the no-price text when it costs nothing) and the
// purchase button that begins its transaction. Redraws whenever it is enabled
// or its no-price text changes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "kit/economy/TransactionDefinition.h"

namespace wl {
class Image;
class RectTransform;
class Text;
}  // namespace wl

namespace wl::economy {

class PurchaseButton;

class StoreItem : public Component {
public:
    static constexpr const char* NO_PRICE_TEXT = "FREE";
    static constexpr Vector2 SIZE{860.0f, 150.0f};

    // A ready offer of SIZE under `parent`, for the transaction `transactionKey`.
    static StoreItem& Build(RectTransform& parent, const std::string& transactionKey);

    // Null while the economy is not initialised or the key is unknown.
    const TransactionDefinition* transaction() const;
    const std::string& transactionKey() const { return transactionKey_; }
    void SetTransactionKey(std::string key);

    // "250 Coins" for the first cost currency, the no-price text when it costs none.
    std::string PriceText() const;
    const std::string& noPriceText() const { return noPriceText_; }
    void SetNoPriceText(std::string text);

    // Whether its purchase button can be pressed.
    bool interactable() const;
    void SetInteractable(bool interactable);

    Image* itemImage() const { return itemImage_.get(); }
    Text* nameText() const { return nameText_.get(); }
    Text* priceText() const { return priceText_.get(); }
    PurchaseButton* purchaseButton() const { return purchaseButton_.get(); }
    // Parts of a widget laid out by hand; any may be left out.
    void SetParts(Image* itemImage, Text* nameText, Text* priceText, PurchaseButton* purchaseButton);

    // Writes the name, the price and the picture.
    void Refresh();

    void OnEnable() override;

private:
    std::string transactionKey_;
    std::string noPriceText_ = NO_PRICE_TEXT;
    Ref<Image> itemImage_;
    std::string pictureOf_;
    Ref<Text> nameText_;
    Ref<Text> priceText_;
    Ref<PurchaseButton> purchaseButton_;
};

}  // namespace wl::economy
