#pragma once
// The player's data-privacy consent: one status per purpose, kept in the
// preferences as compact JSON ({"advertisingConsent":1,"analyticsConsent":2,
// "notificationConsent":1}). `current` is the record in force, none until
// one is applied; every analytics call checks it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Statics.h"

namespace wl {

enum class ConsentStatus { Unknown = 0, Granted = 1, Revoked = 2 };

struct AppConsent {
    static constexpr const char* StorageKey = "AppConsent";
    // The design event sent when advertising consent is revoked.
    static constexpr const char* REVOKED_ADS_EVENT = "revokedAdvertisingConsent";

    ConsentStatus advertisingConsent = ConsentStatus::Unknown;
    ConsentStatus analyticsConsent = ConsentStatus::Unknown;
    ConsentStatus notificationConsent = ConsentStatus::Unknown;

    // Defined out of line: the class is incomplete here.
    static std::optional<AppConsent> current;

    std::string ToString() const;
    // Stores this record under `key` and writes the preferences.
    void Save(const std::string& key) const;
    // Stores the record, when there is one, under StorageKey.
    static void Save(const std::optional<AppConsent>& record);
    // The stored record; none when the preference is missing, empty or
    // damaged (a damaged one is reported, and the player is asked again).
    static std::optional<AppConsent> LoadAppConsent();
    // The record a text holds, or none with the reason in *error.
    static std::optional<AppConsent> Parse(std::string_view text, std::string* error);
    // Tells the services, reports revocations while the record in force still
    // allows it, then makes the record current and stores it.
    static void ApplyConsent(const AppConsent& record);

    static ConsentStatus AnalyticsConsentStatus();
    static ConsentStatus AdConsentStatus();
    static ConsentStatus NotificationConsentStatus();

    friend bool operator==(const AppConsent&, const AppConsent&) = default;

    WL_STATICS_RESET(AppConsent);
};

}  // namespace wl
