/*
 * Turns the player's stored consent into one repeating reminder, and opened notifications into a
 * coin gift. OnCreate decides whether an instance lives at all; only that instance subscribes in
 * OnEnable and does work in OnUpdate, which lets the kit deliver openings to the handlers. The
 * handlers either call GiveCoins or set _giveCoins, the mark of a gift still owed, which OnUpdate
 * retries until CanShowGift holds. Showing the popup pays nothing: the coins are added in its
 * confirm callback.
 */
#include "game/services/NotificationManager.h"

#include <charconv>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/economy/EconomyManager.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/PopupBuilder.h"
#include "game/ui/PopupManager.h"
#include "kit/notifications/Notifications.h"

namespace wl {

using notifications::Notifications;
using notifications::PrivacyConsent;

// Clears only the static state. With noConsentAtStart_ false again, the next OnCreate reads the
// stored consent afresh.
void NotificationManager::ResetStatics() {
    Instance = nullptr;
    noConsentAtStart_ = false;
}

// The number is compared with the two named values and not cast to the enum, so a status that is
// neither ends as Unknown.
PrivacyConsent NotificationManager::StoredConsent() {
    const std::string stored = Prefs::GetString(CONSENT_KEY, "");
    if (stored.empty()) return PrivacyConsent::Unknown;
    std::string error;
    const auto record = JsonText::Parse(stored, &error);
    // The tests run left to right, each making the next one valid: the field is looked up only in
    // an object that has it. A status written as text or as 1.0 is not an integer and counts as
    // Unknown.
    if (!record || !record->is_object() || !record->contains("notificationConsent") ||
        !(*record)["notificationConsent"].is_number_integer())
        return PrivacyConsent::Unknown;
    const auto status = (*record)["notificationConsent"].get<long long>();
    if (status == static_cast<int>(PrivacyConsent::Granted)) return PrivacyConsent::Granted;
    if (status == static_cast<int>(PrivacyConsent::Revoked)) return PrivacyConsent::Revoked;
    return PrivacyConsent::Unknown;
}

// Accepts the whole text or nothing. "250" gives 250 and "-5" gives -5, so the sign is left to the
// caller; "12x" stops before the end, "3000000000" does not fit 32 bits, and " 7" starts with a
// blank from_chars does not skip, so all three give nullopt.
std::optional<std::int32_t> NotificationManager::ParseCoins(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

namespace {
// The title is drawn again on each call, so two schedulings may carry different ones; the body
// stays the same.
notifications::Content ReminderContent() {
    notifications::Content content;
    content.title = Random::Value() < 0.5f ? NotificationManager::TITLE_RELAX : NotificationManager::TITLE_COINS;
    content.body = NotificationManager::BODY;
    return content;
}

// The first wait is 180 seconds in a development build and 172800 otherwise. The repeat interval
// is the same for both.
double ReminderDelay() {
    return Application::isDevelopmentBuild ? NotificationManager::DEV_DELAY_SECONDS : NotificationManager::DELAY_SECONDS;
}
}  // namespace

// Each start with consent restarts the countdown: after starts at hour 0 and hour 30, a normal
// build reminds at hour 78, not at hour 48.
void NotificationManager::CancelExistingAndScheduleNew() {
    // One step for the desktop: its timer moves instead of going and coming back.
    Notifications::Reschedule(ReminderDelay(), ReminderContent(), REPEAT_SECONDS);
}

void NotificationManager::ScheduleNotification() {
    Notifications::Schedule(ReminderDelay(), ReminderContent(), REPEAT_SECONDS);
}

// Each early return comes before Instance is set to this object, so OnEnable and OnUpdate ignore a
// component that is on its way out.
void NotificationManager::OnCreate() {
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    // Without consent at start, later loads of the scene make no copy either.
    if (noConsentAtStart_) {
        Destroy(sceneObject());
        return;
    }
    // An Unknown record passes nothing on, so the kit keeps whatever consent it already holds, and
    // the test below goes by the kit's answer.
    const PrivacyConsent consent = StoredConsent();
    if (consent == PrivacyConsent::Granted)
        Notifications::GrantConsent();
    else if (consent == PrivacyConsent::Revoked)
        Notifications::RevokeConsent();
    if (Notifications::consent() != PrivacyConsent::Granted) {
        // A reminder left from a time with consent must not show now.
        if (consent == PrivacyConsent::Revoked) Notifications::CancelAllPending();
        // Never the instance, so it takes no opened notification before it goes.
        noConsentAtStart_ = true;
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    KeepAcrossScenes(sceneObject());
    // An image set beforehand is kept; the coin sprite is the fallback.
    if (!popupImg) popupImg = SpriteRegistry::Get(InterfaceSprites::COIN);
    if (!Notifications::IsInitialised()) Notifications::Initialise();
    CancelExistingAndScheduleNew();
    // A gift already owed is tried at once when the economy is up. Otherwise it stays owed and
    // OnUpdate leaves it until GIFT_DELAY, 3 seconds of unscaled time, has passed.
    if (_giveCoins) {
        _giveCoins = false;
        if (EconomyManager::isInit())
            GiveCoins();
        else {
            _giveCoins = true;
            giftNotBefore_ = Time::unscaledTime + GIFT_DELAY;
        }
    }
    // Set last: before this the opening handlers only mark a gift as owed, and OnUpdate shows
    // none.
    _hasDoneAwake = true;
}

// Needs OnCreate to have set Instance first. subscribed_ keeps a second enable from adding the
// handlers twice.
void NotificationManager::OnEnable() {
    if (Instance != this || subscribed_) return;
    subscribed_ = true;
    Notifications::OnLocalNotificationOpened.Add(this, &NotificationManager::OnLocalNotificationOpened);
    Notifications::OnRemoteNotificationOpened.Add(this, &NotificationManager::OnRemoteNotificationOpened);
    Notifications::OnPushTokenReceived.Add(this, &NotificationManager::OnPushTokenReceived);
}

// Goes by subscribed_ and not by Instance, so the handlers come off even if Instance has been
// reset meanwhile.
void NotificationManager::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    Notifications::OnLocalNotificationOpened.Remove(this, &NotificationManager::OnLocalNotificationOpened);
    Notifications::OnRemoteNotificationOpened.Remove(this, &NotificationManager::OnRemoteNotificationOpened);
    Notifications::OnPushTokenReceived.Remove(this, &NotificationManager::OnPushTokenReceived);
}

// The test keeps a duplicate that is being destroyed from clearing the pointer to the live
// instance.
void NotificationManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void NotificationManager::OnUpdate() {
    if (Instance != this) return;
    // Openings reach the game here, on its main thread, once the scene is up.
    if (Time::unscaledTime >= nextHandoverCheck_) {
        // Collecting is limited to once per HANDOVER_SECONDS, while dispatching below runs on each
        // update. The limit starts at 0, so the first update collects at once.
        nextHandoverCheck_ = Time::unscaledTime + HANDOVER_SECONDS;
        Notifications::CollectHandedOver();
    }
    Notifications::DispatchOpened();
    // PopupCallback clears both fields, so giftShowing_ with an empty reference means the popup
    // went without being confirmed. The gift is owed again and may be shown in this same update.
    if (giftShowing_ && !giftPopup_) {
        giftShowing_ = false;
        _giveCoins = true;
    }
    // giftNotBefore_ starts at -1 and holds nothing back unless OnCreate moved it.
    if (_giveCoins && _hasDoneAwake && Time::unscaledTime >= giftNotBefore_ && CanShowGift()) GiveCoins();
}

// A missing GameManager counts as no run under way.
bool NotificationManager::CanShowGift() {
    if (!PopupManager::Instance || !EconomyManager::isInit()) return false;
    return !(GameManager::Instance && GameManager::Instance->playing);
}

// A foreground opening is logged under two event names and brings no gift; a background one brings
// the gift and logs only the general event.
void NotificationManager::OnLocalNotificationOpened(const notifications::Opened& opened) {
    if (!opened.actionId.empty()) Log::Info("Action ID: " + opened.actionId);
    Log::Info(std::string("Is app in foreground: ") + (opened.foreground ? "True" : "False"));
    if (opened.foreground) {
        AnalyticsManager::LogDesign("openedNotificationLocalForeground", static_cast<float>(coinReward));
    } else if (_hasDoneAwake) {
        GiveCoins();
    } else {
        _giveCoins = true;
    }
    AnalyticsManager::LogDesign("openedNotificationLocal", static_cast<float>(coinReward));
}

// The gift depends on the coins entry, not on foreground. With "250", coinReward becomes 250 and
// 250 is reported; with "-5", -5 is reported and coinReward stays; with "abc" or no entry, the
// current coinReward is reported and nothing is given.
void NotificationManager::OnRemoteNotificationOpened(const notifications::Opened& opened) {
    if (!opened.actionId.empty()) Log::Info("Action ID: " + opened.actionId);
    if (opened.foreground)
        AnalyticsManager::LogDesign("openedNotificationRemoteForground", static_cast<float>(coinReward));
    float reported = static_cast<float>(coinReward);
    if (const auto it = opened.data.find(COINS_KEY); it != opened.data.end()) {
        const std::optional<std::int32_t> coins = ParseCoins(it->second);
        if (!coins) {
            Log::Warning("A remote notification's coins value \"" + it->second +
                         "\" is not a whole number of coins; no gift is paid");
        } else if (*coins <= 0) {
            // No gift, and later gifts keep paying the last real reward.
            Log::Warning("A remote notification's coins value " + it->second + " is no gift; nothing is paid");
            reported = static_cast<float>(*coins);
        } else {
            // The new amount stays in coinReward, so later local reminders give it too.
            coinReward = *coins;
            reported = static_cast<float>(coinReward);
            if (_hasDoneAwake)
                GiveCoins();
            else
                _giveCoins = true;
        }
    }
    AnalyticsManager::LogDesign("openedNotificationRemote", reported);
}

// Only the arrival is logged; the token itself is kept out of the log.
void NotificationManager::OnPushTokenReceived(const std::string&) {
    Log::Info("A push token was received from the push service");
}

void NotificationManager::GiveCoins() {
    // Held until it can be shown: the popup to show it, the economy to pay
    // it, and no run to take the player's finger from.
    if (!CanShowGift()) {
        _giveCoins = true;
        return;
    }
    PopupBuilder popup;
    popup.title = GIFT_TITLE;
    popup.text = GIFT_TEXT;
    popup.graphic = popupImg;
    popup.showConfirmButton = true;
    popup.showDeclineButton = false;
    // The popup can outlive this component, so the callback holds a Ref it can test and its own
    // copy of the reward, which can no longer be read from a manager that is gone.
    Ref<NotificationManager> self = this;
    const int reward = coinReward;
    popup.confirmCallback = [self, reward](SceneObject* shown) {
        if (self) {
            self->PopupCallback(shown);
            return;
        }
        // The manager went while its popup was up; the gift is still owed.
        EconomyManager::AddBalance(EconomyManager::CURRENCY_COINS, reward);
        EconomyManager::Save();
    };
    _giveCoins = false;
    giftPopup_ = popup.Show();
    giftShowing_ = static_cast<bool>(giftPopup_);
}

// The watch on the popup is cleared before paying. Otherwise OnUpdate would take the closing of a
// confirmed popup for an unconfirmed one and offer the gift again.
void NotificationManager::PopupCallback(SceneObject*) {
    giftShowing_ = false;
    giftPopup_ = nullptr;
    if (!EconomyManager::AddBalance(EconomyManager::CURRENCY_COINS, coinReward)) {
        Log::Warning("The coin gift of " + std::to_string(coinReward) + " could not be paid: the economy is not ready");
        return;
    }
    EconomyManager::Save();
}

}  // namespace wl
