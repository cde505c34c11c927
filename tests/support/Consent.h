#pragma once
// Consent for tests. The fixture (HeadlessGame) stores a returning player's
// record before each test: ads granted, analytics and reminders declined, so
// the shipped scenes start without the consent dialog and record nothing.
// A test that checks analytics events puts a granting record in force with
// GrantConsent (components built by hand), or stores one with StoreConsent
// before StartGame (the shipped scenes apply what is stored).
#include <string>

#include "engine/storage/Prefs.h"
#include "game/services/AppConsent.h"

namespace wl::test {

inline AppConsent AllGranted() { return {ConsentStatus::Granted, ConsentStatus::Granted, ConsentStatus::Granted}; }

inline void GrantConsent(const AppConsent& record = AllGranted()) { AppConsent::current = record; }

inline void StoreConsent(const AppConsent& record = AllGranted()) {
    Prefs::SetString(AppConsent::StorageKey, record.ToString());
}

}  // namespace wl::test
