#pragma once
// Whether the device is in the European Economic Area, as far as the system
// says: its time zone first (where the clock is set is where the device is),
// else the country of its locale. A zone or locale of an EEA country is in,
// one of any other country is out, and nothing to go on (UTC, the C locale)
// is unknown. The system is read off the main thread; the answer comes back
// on it, through Poll.
#include <functional>
#include <future>
#include <string>
#include <string_view>

#include "engine/base/Statics.h"

namespace wl::privacy {

enum class Region { InEEA, NotInEEA, Unknown };

class RegionCheck {
public:
    static Region Classify(std::string_view locale, std::string_view timeZone);
    // Two-letter country codes of the EEA's members.
    static bool IsEEACountry(std::string_view country);

    // $TZ, else /etc/timezone, else the zone /etc/localtime links to; empty if none.
    static std::string SystemTimeZone();
    // $LC_ALL, else $LC_MESSAGES, else $LANG; empty if none.
    static std::string SystemLocale();

    // Starts reading the system; `answer` is called by a later Poll.
    static void Start(std::function<void(Region)> answer);
    // Hands over a finished answer; called every frame by whoever asked.
    static void Poll();
    static bool pending() { return pending_.valid(); }

    WL_STATICS_RESET(RegionCheck);

private:
    static inline std::future<Region> pending_;
    static inline std::function<void(Region)> answer_;
};

}  // namespace wl::privacy
