#pragma once
// Where a pending reminder is handed to the desktop, so it shows while the
// game is closed: the seam between the notification service and the per-user
// service manager (tests put a fake here).
#include <string>

#include "kit/notifications/LocalNotification.h"

namespace wl::notifications {

class ReminderTimers {
public:
    virtual ~ReminderTimers() = default;
    // Arranges for `pending` to show at its due time and then every
    // repeatSeconds. False, with the reason, when it could not.
    virtual bool Install(const Pending& pending, std::string* problem) = 0;
    // Takes away whatever Install arranged; nothing when there is none.
    virtual void Remove() = 0;
    // Whether a timer is in place now.
    virtual bool Installed() const = 0;
    // For the log: what and where.
    virtual std::string Describe() const = 0;
};

}  // namespace wl::notifications
