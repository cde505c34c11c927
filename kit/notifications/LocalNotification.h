#pragma once
// What the notification service deals in: the content of a notification, a
// scheduled one, and one the player opened.
#include <map>
#include <string>

namespace wl::notifications {

// The player's data-privacy consent for notifications, as the privacy
// dialog answered it.
enum class PrivacyConsent { Unknown = 0, Granted = 1, Revoked = 2 };

struct Content {
    std::string title;
    std::string body;

    bool operator==(const Content&) const = default;
};

// A local notification waiting to be shown. Times are calendar seconds
// (WallClock); repeatSeconds 0 shows it once.
struct Pending {
    Content content;
    double due = 0;
    double repeatSeconds = 0;

    bool operator==(const Pending&) const = default;
};

enum class OpenedKind { Local, Remote };

// A notification the player opened: its action, whether the game was in the
// foreground then, and (remote ones) the data it carried.
struct Opened {
    OpenedKind kind = OpenedKind::Local;
    std::string actionId;
    bool foreground = false;
    std::map<std::string, std::string> data;
};

}  // namespace wl::notifications
