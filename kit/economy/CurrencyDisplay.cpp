/*
 * Shows one currency's wallet balance next to its icon. Build lays out the objects and hands the
 * parts over, and Refresh then writes the number. While enabled, the widget listens to the
 * economy-wide event rather than to a wallet, so it stays subscribed when the wallet is replaced.
 */
#include "kit/economy/CurrencyDisplay.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/economy/Economy.h"
#include "kit/economy/IconSprites.h"

namespace wl::economy {

CurrencyDisplay& CurrencyDisplay::Build(RectTransform& parent, const std::string& currencyKey,
                                        const std::string& iconSprite, Vector2 size) {
    RectTransform& root = RectTransform::Create("Currency " + currencyKey, &parent);
    root.SetSizeDelta(size);
    RectTransform& iconRect = RectTransform::Create("Icon", &root);
    // At the default 320 by 96 the icon is 86 wide and centred at x = -112, and the text is 224
    // wide and centred at 48.
    iconRect.SetAnchoredPosition({-size.x / 2 + size.y / 2, 0});
    iconRect.SetSizeDelta({size.y - 10, size.y - 10});
    Image& icon = iconRect.sceneObject().AddComponent<Image>();
    icon.SetSprite(IconSprites::Find(iconSprite, {}));
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    RectTransform& textRect = RectTransform::Create("Balance", &root);
    textRect.SetAnchoredPosition({size.y / 2, 0});
    textRect.SetSizeDelta({size.x - size.y, size.y});
    Text& text = textRect.sceneObject().AddComponent<Text>();
    text.SetFontSize(52 * size.y / SIZE.y);
    text.SetAlignment(TextAlignment::Left);
    text.raycastTarget = false;

    CurrencyDisplay& display = root.sceneObject().AddComponent<CurrencyDisplay>();
    // Set before SetParts, whose Refresh looks the balance up by this key.
    display.currencyKey = currencyKey;
    display.SetParts(&icon, &text);
    return display;
}

void CurrencyDisplay::SetParts(Image* icon, Text* text) {
    icon_ = icon;
    text_ = text;
    Refresh();
}

std::int64_t CurrencyDisplay::balance() const {
    return Economy::IsInitialised() ? Economy::wallet().GetBalance(currencyKey) : 0;
}

void CurrencyDisplay::Refresh() {
    // Without a text part, as before SetParts, this does nothing.
    if (Text* t = text_.get(); t && writesBalance) t->SetText(std::to_string(balance()));
}

void CurrencyDisplay::OnEnable() {
    Economy::onBalanceChanged.Add(this, &CurrencyDisplay::OnBalanceChanged);
    // Catches up on changes that happened while the widget was not subscribed.
    Refresh();
}

void CurrencyDisplay::OnDisable() { Economy::onBalanceChanged.Remove(this, &CurrencyDisplay::OnBalanceChanged); }

void CurrencyDisplay::OnBalanceChanged(const std::string& currency, std::int64_t, std::int64_t) {
    if (currency == currencyKey) Refresh();
}

}  // namespace wl::economy
