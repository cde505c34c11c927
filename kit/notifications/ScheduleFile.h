#pragma once
// The pending reminders, kept in one small JSON file in the data folder so a
// later start (and the timer that shows them) knows what is scheduled:
//   {"pending": [{"title": "...", "body": "...", "due": 1767225600, "repeatSeconds": 86400}]}
// Written with an atomic replace. A damaged file is moved aside and reported,
// and the schedule starts empty.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/notifications/LocalNotification.h"

namespace wl::notifications {

class ScheduleFile {
public:
    static constexpr std::uintmax_t MAX_BYTES = 64 * 1024;
    // Far more than the game ever schedules at once.
    static constexpr std::size_t MAX_PENDING = 16;
    static constexpr std::size_t MAX_TEXT = 1000;

    struct Loaded {
        std::vector<Pending> pending;
        // Empty when the file was sound or missing; otherwise what was wrong
        // and where the damaged file was put.
        std::string problem;
    };

    // A missing file is an empty schedule. With moveAside false a damaged
    // file stays where it is (the notifier only reads).
    static Loaded Load(const std::filesystem::path& file, bool moveAside = true);
    // The text Save writes.
    static std::string Text(const std::vector<Pending>& pending);
    // The reason on failure; the previous file is then unchanged.
    static bool Save(const std::filesystem::path& file, const std::vector<Pending>& pending, std::string* error);
    // The schedule in `text`, or nullopt with the reason.
    static std::optional<std::vector<Pending>> Parse(const std::string& text, std::string* error);
};

}  // namespace wl::notifications
