#pragma once
// The mobile services' own state as the game sees it: whether the services'
// runtime and their notification service are started, and the data-privacy
// consent each service that takes one (ads, notifications) was given.
#include "engine/base/Statics.h"

namespace wl::privacy {

enum class ServiceConsent { Unknown, Granted, Revoked };

class MobileServices {
public:
    static bool IsRuntimeInitialized() { return runtime_; }
    static void InitializeRuntime() { runtime_ = true; }
    static bool IsNotificationsInitialized() { return notifications_; }
    static void InitializeNotifications() { notifications_ = true; }

    static void SetAdConsent(bool granted) { ads_ = granted ? ServiceConsent::Granted : ServiceConsent::Revoked; }
    static ServiceConsent adConsent() { return ads_; }
    static void SetNotificationConsent(bool granted) {
        notificationConsent_ = granted ? ServiceConsent::Granted : ServiceConsent::Revoked;
    }
    static ServiceConsent notificationConsent() { return notificationConsent_; }

    WL_STATICS_RESET(MobileServices);

private:
    static inline bool runtime_ = false;
    static inline bool notifications_ = false;
    static inline ServiceConsent ads_ = ServiceConsent::Unknown;
    static inline ServiceConsent notificationConsent_ = ServiceConsent::Unknown;
};

}  // namespace wl::privacy
