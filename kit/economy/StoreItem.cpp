/*
 * Lays out one store offer and fills its texts and picture from a catalog transaction. Build
 * creates the parts, attaches the component, hands over the parts and sets the key last, so the
 * offer is first drawn by SetTransactionKey. The key is held both here and in the PurchaseButton;
 * SetTransactionKey and SetParts copy it across so that a click buys what is drawn. Parts that are
 * not set are skipped.
 */
#include "kit/economy/StoreItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/economy/Economy.h"
#include "kit/economy/IconSprites.h"
#include "kit/economy/PurchaseButton.h"

namespace wl::economy {
namespace {

RectTransform& Part(const char* name, RectTransform& parent, Vector2 at, Vector2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchoredPosition(at);
    rt.SetSizeDelta(size);
    return rt;
}

Text& Label(const char* name, RectTransform& parent, Vector2 at, Vector2 size, float fontSize, TextAlignment align) {
    Text& t = Part(name, parent, at, size).sceneObject().AddComponent<Text>();
    t.SetFontSize(fontSize);
    t.SetAlignment(align);
    // Pointer hits pass through the text, which matters for the price label lying over the
    // purchase button.
    t.raycastTarget = false;
    return t;
}

}  // namespace

StoreItem& StoreItem::Build(RectTransform& parent, const std::string& transactionKey) {
    RectTransform& root = Part("Store Item", parent, {0, 0}, SIZE);
    SceneObject& o = root.sceneObject();
    Image& background = o.AddComponent<Image>();
    background.SetSprite(InterfaceSprites::PANEL);
    background.type = ImageType::Sliced;
    background.SetColor({0.12f, 0.22f, 0.32f, 0.9f});
    background.raycastTarget = false;

    // Tied to the width of 860: x is -430 + 85 = -345, and for the button below 430 - 150 = 280.
    Image& picture = Part("Item Image", root, {-SIZE.x / 2 + 85, 0}, {120, 120}).sceneObject().AddComponent<Image>();
    picture.preserveAspect = true;
    Text& name = Label("Name", root, {-60, 0}, {380, 80}, 44, TextAlignment::Left);

    RectTransform& buttonRect = Part("Purchase Button", root, {SIZE.x / 2 - 150, 0}, {260, 110});
    Image& buttonImage = buttonRect.sceneObject().AddComponent<Image>();
    buttonImage.SetSprite(InterfaceSprites::BUTTON);
    buttonImage.type = ImageType::Sliced;
    buttonImage.SetColor({0.25f, 0.7f, 0.35f, 1});
    PurchaseButton& button = buttonRect.sceneObject().AddComponent<PurchaseButton>();
    // Taken from the picture's own colour, so the button returns to this green when the price can
    // be paid again.
    button.affordableColor = buttonImage.color();
    Text& price = Label("Price", buttonRect, {0, 0}, {240, 100}, 38, TextAlignment::Center);

    StoreItem& item = o.AddComponent<StoreItem>();
    item.SetParts(&picture, &name, &price, &button);
    // Needs the parts in place, because it also passes the key to the button and recolours it, and
    // SetParts does not recolour.
    item.SetTransactionKey(transactionKey);
    return item;
}

const TransactionDefinition* StoreItem::transaction() const {
    if (!Economy::IsInitialised()) return nullptr;
    return Economy::catalog().FindTransaction(transactionKey_);
}

void StoreItem::SetTransactionKey(std::string key) {
    transactionKey_ = std::move(key);
    // The button works out affordability from its own copy of the key, so it needs the new one
    // before its Refresh below.
    if (purchaseButton_) purchaseButton_->transactionKey = transactionKey_;
    Refresh();
    if (PurchaseButton* button = purchaseButton_.get()) button->Refresh();
}

std::string StoreItem::PriceText() const {
    const TransactionDefinition* t = transaction();
    if (!t || t->costs.currencies.empty()) return noPriceText_;
    const Exchange& cost = t->costs.currencies.front();
    const CurrencyDefinition* currency = Economy::catalog().FindCurrency(cost.key);
    // A currency missing from the catalog is shown by its key instead of its name.
    return std::to_string(cost.amount) + " " + (currency ? currency->name : cost.key);
}

void StoreItem::SetNoPriceText(std::string text) {
    noPriceText_ = std::move(text);
    Refresh();
}

bool StoreItem::interactable() const {
    const PurchaseButton* button = purchaseButton_.get();
    // False when the button part is not set or has no Button yet; SetInteractable does nothing in
    // those cases.
    return button && button->button() && button->button()->interactable();
}

void StoreItem::SetInteractable(bool interactable) {
    if (PurchaseButton* button = purchaseButton_.get(); button && button->button())
        button->button()->SetInteractable(interactable);
}

void StoreItem::SetParts(Image* itemImage, Text* nameText, Text* priceText, PurchaseButton* purchaseButton) {
    itemImage_ = itemImage;
    // Makes Refresh give the new Image its sprite even though the transaction is the same.
    pictureOf_.clear();
    nameText_ = nameText;
    priceText_ = priceText;
    purchaseButton_ = purchaseButton;
    // Replaces whatever key the button had, even with an empty one if this item has none yet.
    if (purchaseButton) purchaseButton->transactionKey = transactionKey_;
    Refresh();
}

void StoreItem::Refresh() {
    const TransactionDefinition* t = transaction();
    if (Text* name = nameText_.get()) name->SetText(t ? t->name : std::string());
    if (Text* price = priceText_.get()) price->SetText(PriceText());
    // The picture follows the transaction only: looked up again when the key changes.
    if (Image* picture = itemImage_.get(); picture && t && pictureOf_ != t->key) {
        picture->SetSprite(IconSprites::Of(*t, InterfaceSprites::STAR));
        // Recorded only once a sprite has been set, so a key that is unknown now is tried again at
        // a later Refresh.
        pictureOf_ = t->key;
    }
}

// The economy may have been initialised while the widget was disabled, so everything is read
// again.
void StoreItem::OnEnable() { Refresh(); }

}  // namespace wl::economy
