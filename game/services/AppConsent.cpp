/*
 * Keeps the player's consent answers as a short JSON text in the preferences and passes them on to
 * the ad, notification and analytics services. A stored text goes through LoadAppConsent and Parse
 * into a record; ApplyConsent hands a record to the services, makes it `current` and saves it.
 * Loading alone does not touch `current`, so the status getters answer Unknown until ApplyConsent
 * has run.
 */
#include "game/services/AppConsent.h"

#include "kit/notifications/Notifications.h"

#include "engine/base/Log.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Prefs.h"
#include "game/services/AnalyticsManager.h"
#include "kit/privacy/MobileServices.h"

namespace wl {
namespace {
// The order must match the arrays in ToString and Parse, which pair names and members by position.
// The names are also the keys of records already stored, so after a rename Parse refuses those.
constexpr const char* FIELDS[] = {"advertisingConsent", "analyticsConsent", "notificationConsent"};
}  // namespace

std::optional<AppConsent> AppConsent::current;

void AppConsent::ResetStatics() { current.reset(); }

std::string AppConsent::ToString() const {
    const ConsentStatus values[] = {advertisingConsent, analyticsConsent, notificationConsent};
    std::string out = "{";
    for (int i = 0; i < 3; ++i) {
        if (i > 0) out += ",";
        // A default record gives 0 for each field. Parse accepts 0, so a record with no answers
        // still loads as a stored one.
        out += "\"" + std::string(FIELDS[i]) + "\":" + std::to_string(static_cast<int>(values[i]));
    }
    return out + "}";
}

void AppConsent::Save(const std::string& key) const {
    Prefs::SetString(key, ToString());
    Prefs::Save();
}

void AppConsent::Save(const std::optional<AppConsent>& record) {
    if (record) record->Save(StorageKey);
}

std::optional<AppConsent> AppConsent::Parse(std::string_view text, std::string* error) {
    const auto doc = JsonText::Parse(text, error, 4, 64);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    AppConsent record;
    ConsentStatus* targets[] = {&record.advertisingConsent, &record.analyticsConsent, &record.notificationConsent};
    for (int i = 0; i < 3; ++i) {
        const auto it = doc->find(FIELDS[i]);
        // The lookup and type tests come first because the value may only be read from an integer
        // that exists. The range is tested as long long before the narrowing to int, so 4294967297
        // is refused instead of turning into 1. One bad field rejects the whole record.
        if (it == doc->end() || !it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 2) {
            if (error) *error = std::string(FIELDS[i]) + " is missing or not 0, 1 or 2";
            return std::nullopt;
        }
        *targets[i] = static_cast<ConsentStatus>(it->get<int>());
    }
    return record;
}

std::optional<AppConsent> AppConsent::LoadAppConsent() {
    if (!Prefs::HasKey(StorageKey)) return std::nullopt;
    const std::string text = Prefs::GetString(StorageKey);
    if (text.empty()) return std::nullopt;
    std::string error;
    std::optional<AppConsent> record = Parse(text, &error);
    if (!record) Log::Warning("the stored privacy consent is damaged (" + error + "); the player is asked again");
    return record;
}

void AppConsent::ApplyConsent(const AppConsent& record) {
    switch (record.advertisingConsent) {
        case ConsentStatus::Revoked:
            privacy::MobileServices::SetAdConsent(false);
            AnalyticsManager::LogDesign(REVOKED_ADS_EVENT, DesignEventType::Choice);
            break;
        case ConsentStatus::Granted: privacy::MobileServices::SetAdConsent(true); break;
        case ConsentStatus::Unknown: break;
    }
    switch (record.notificationConsent) {
        case ConsentStatus::Revoked:
            privacy::MobileServices::SetNotificationConsent(false);
            // A reminder already on the desktop's timer goes with the consent.
            notifications::Notifications::RevokeConsent();
            AnalyticsManager::LogDesign("revokedNotificationConsent", DesignEventType::Choice);
            break;
        case ConsentStatus::Granted:
            privacy::MobileServices::SetNotificationConsent(true);
            notifications::Notifications::GrantConsent();
            break;
        case ConsentStatus::Unknown: break;
    }
    // Analytics comes last, so revocations of the other two purposes are logged before
    // FlushService runs.
    switch (record.analyticsConsent) {
        case ConsentStatus::Revoked:
            AnalyticsManager::LogDesign("revokedAnalyticsConsent", DesignEventType::Choice);
            AnalyticsManager::FlushService();
            break;
        case ConsentStatus::Granted: AnalyticsManager::InitializeService(); break;
        case ConsentStatus::Unknown: break;
    }
    // Replaced only after the switches. When analytics goes from Granted to Revoked, the events
    // above still meet the old Granted record; set earlier, they would be checked against Revoked.
    current = record;
    Save(current);
}

ConsentStatus AppConsent::AnalyticsConsentStatus() { return current ? current->analyticsConsent : ConsentStatus::Unknown; }
ConsentStatus AppConsent::AdConsentStatus() { return current ? current->advertisingConsent : ConsentStatus::Unknown; }
ConsentStatus AppConsent::NotificationConsentStatus() {
    return current ? current->notificationConsent : ConsentStatus::Unknown;
}

}  // namespace wl
