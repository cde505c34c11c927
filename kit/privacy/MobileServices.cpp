/*
 * Puts the shared service state back to its start: nothing initialized, both consents unknown.
 */
#include "kit/privacy/MobileServices.h"

namespace wl::privacy {

void MobileServices::ResetStatics() {
    runtime_ = false;
    notifications_ = false;
    ads_ = ServiceConsent::Unknown;
    notificationConsent_ = ServiceConsent::Unknown;
}

}  // namespace wl::privacy
