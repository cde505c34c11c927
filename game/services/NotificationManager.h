#pragma once
// The reminder that brings players back, and the coin gift for coming back:
// with the player's consent to notifications, every start moves the one
// repeating reminder to two days from now; opening a notification (a local
// reminder while the game was in the background, or any remote one that
// carries coins) shows the gift popup, paid when the player confirms it.
// One instance, kept across scene loads; without consent at start there is
// none until the next start.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/notifications/LocalNotification.h"

namespace wl {

class SceneObject;
struct Sprite;

class NotificationManager : public Component {
public:
    static constexpr double DELAY_SECONDS = 2 * 24 * 3600.0;
    static constexpr double DEV_DELAY_SECONDS = 3 * 60.0;
    static constexpr double REPEAT_SECONDS = 24 * 3600.0;
    static constexpr const char* TITLE_RELAX = "Need to relax?";
    static constexpr const char* TITLE_COINS = "Get free coins";
    static constexpr const char* BODY = "Come take a break and get 100 free coins!";
    static constexpr const char* GIFT_TITLE = "Free coins!";
    static constexpr const char* GIFT_TEXT = "Thanks for coming back, have some free coins!";
    // An owed gift found before the economy is up waits this long.
    static constexpr float GIFT_DELAY = 3;
    static constexpr const char* COINS_KEY = "coins";
    // How often it looks for notifications opened while the game runs.
    static constexpr float HANDOVER_SECONDS = 1;
    // The consent record's preference and its notification field.
    static constexpr const char* CONSENT_KEY = "AppConsent";

    static inline NotificationManager* Instance = nullptr;

    int coinReward = 100;
    const Sprite* popupImg = nullptr;
    bool _giveCoins = false;
    bool _hasDoneAwake = false;

    static void CancelExistingAndScheduleNew();
    static void ScheduleNotification();
    // The notification consent of the stored consent record: Unknown when
    // there is none or it cannot be read.
    static notifications::PrivacyConsent StoredConsent();
    // A "coins" value as a whole number of coins, or nullopt.
    static std::optional<std::int32_t> ParseCoins(const std::string& text);

    void GiveCoins();
    void PopupCallback(SceneObject* popup);
    void OnLocalNotificationOpened(const notifications::Opened& opened);
    void OnRemoteNotificationOpened(const notifications::Opened& opened);
    void OnPushTokenReceived(const std::string& token);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    WL_STATICS_RESET(NotificationManager);

private:
    // Whether the gift popup can be shown now: a popup manager to show it,
    // the economy to pay it, and no run under way for it to interrupt.
    static bool CanShowGift();

    static inline bool noConsentAtStart_ = false;
    // Unscaled time before which an owed gift waits; below 0 when it need not.
    float giftNotBefore_ = -1;
    float nextHandoverCheck_ = 0;
    bool subscribed_ = false;
    // The gift popup on screen: one that goes unconfirmed (its scene went)
    // leaves the gift owed.
    Ref<SceneObject> giftPopup_;
    bool giftShowing_ = false;
};

}  // namespace wl
