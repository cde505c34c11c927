/*
 * Guesses whether the device is in the EEA from its time zone and, failing that, its locale. Start
 * reads both system settings and classifies them in a background task, or at once in the browser
 * build, and keeps the result in the pending_ future. Poll hands that result to the stored
 * callback on the thread that calls it, so nothing is reported unless Poll keeps being called.
 * pending_ and answer_ are static, so there is one request at a time and a new Start replaces the
 * callback of the last.
 */
#include "kit/privacy/RegionCheck.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>

namespace wl::privacy {
namespace {

// The EU's members, Iceland, Liechtenstein and Norway.
constexpr std::string_view EEA[] = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
    "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO"};

// Zones of the tz database whose clocks are set in an EEA country (their
// overseas parts in the Atlantic and Africa included).
constexpr std::string_view EEA_ZONES[] = {
    "Europe/Vienna",     "Europe/Brussels",   "Europe/Sofia",      "Europe/Zagreb",    "Asia/Nicosia",
    "Europe/Nicosia",    "Asia/Famagusta",    "Europe/Prague",     "Europe/Copenhagen", "Europe/Tallinn",
    "Europe/Helsinki",   "Europe/Mariehamn",  "Europe/Paris",      "Europe/Berlin",    "Europe/Busingen",
    "Europe/Athens",     "Europe/Budapest",   "Europe/Dublin",     "Eire",             "Europe/Rome",
    "Europe/Riga",       "Europe/Vilnius",    "Europe/Luxembourg", "Europe/Malta",     "Europe/Amsterdam",
    "Europe/Warsaw",     "Poland",            "Europe/Lisbon",     "Portugal",         "Atlantic/Azores",
    "Atlantic/Madeira",  "Europe/Bucharest",  "Europe/Bratislava", "Europe/Ljubljana", "Europe/Madrid",
    "Africa/Ceuta",      "Atlantic/Canary",   "Europe/Stockholm",  "Atlantic/Reykjavik", "Iceland",
    "Europe/Vaduz",      "Europe/Oslo",       "Arctic/Longyearbyen", "Atlantic/Jan_Mayen"};

// Areas of the tz database that name a place; a zone in one of them that is
// not an EEA zone is somewhere else.
constexpr std::string_view PLACE_AREAS[] = {"Europe/",  "America/",  "Asia/",   "Africa/",
                                                          "Australia/", "Pacific/", "Atlantic/", "Indian/",
                                                          "Antarctica/"};

// Cuts only the end; leading spaces stay.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// "de_DE.UTF-8" → "DE"; empty when the locale names no country.
std::string CountryOf(std::string_view locale) {
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view rest = locale.substr(underscore + 1);
    // A missing mark gives npos, the largest value, so min picks the first mark present or keeps
    // the whole rest: "ca_ES@euro" leaves "ES".
    rest = rest.substr(0, std::min(rest.find('.'), rest.find('@')));
    // Regions that are not two characters long, as in "es_419", count as no country.
    if (rest.size() != 2) return {};
    std::string country(rest);
    for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return country;
}

}  // namespace

void RegionCheck::ResetStatics() {
    // The task is let finish before its future is dropped; its answer is then discarded without
    // calling anyone.
    if (pending_.valid()) pending_.wait();
    pending_ = {};
    answer_ = nullptr;
}

// Compares exactly, so "de" is not found; CountryOf upper-cases its result for this.
bool RegionCheck::IsEEACountry(std::string_view country) {
    return std::find(std::begin(EEA), std::end(EEA), country) != std::end(EEA);
}

Region RegionCheck::Classify(std::string_view locale, std::string_view timeZone) {
    // POSIX lets TZ begin with a colon, as in ":Europe/Berlin".
    if (!timeZone.empty() && timeZone.front() == ':') timeZone.remove_prefix(1);
    // Must come before the area test, since "Europe/Berlin" also begins with "Europe/" and would
    // be taken as outside.
    if (std::find(std::begin(EEA_ZONES), std::end(EEA_ZONES), timeZone) != std::end(EEA_ZONES)) return Region::InEEA;
    // "Europe/London" ends here as outside, while "UTC" or "CET-1CEST" matches no area and leaves
    // the decision to the locale.
    for (std::string_view area : PLACE_AREAS)
        if (timeZone.size() > area.size() && timeZone.substr(0, area.size()) == area) return Region::NotInEEA;
    const std::string country = CountryOf(locale);
    if (country.empty()) return Region::Unknown;
    return IsEEACountry(country) ? Region::InEEA : Region::NotInEEA;
}

std::string RegionCheck::SystemTimeZone() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz;
    std::ifstream file("/etc/timezone");
    std::string zone;
    if (file && std::getline(file, zone) && !Trim(zone).empty()) return Trim(zone);
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    const std::size_t at = target.find("zoneinfo/");
    // "zoneinfo/" is 9 characters long: in "/usr/share/zoneinfo/Europe/Oslo" it is found at 11,
    // and the text from 20 on is "Europe/Oslo".
    return ec || at == std::string::npos ? std::string() : target.substr(at + 9);
}

std::string RegionCheck::SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

void RegionCheck::Start(std::function<void(Region)> answer) {
    // An earlier read is waited for, which can block the caller briefly; its callback is replaced
    // and not called.
    if (pending_.valid()) pending_.wait();
    answer_ = std::move(answer);
#ifdef __EMSCRIPTEN__
    // The browser build has no threads, and reading its settings never waits.
    std::promise<Region> now;
    now.set_value(Classify(SystemLocale(), SystemTimeZone()));
    pending_ = now.get_future();
#else
    pending_ = std::async(std::launch::async, [] { return Classify(SystemLocale(), SystemTimeZone()); });
#endif
}

void RegionCheck::Poll() {
    // A wait of zero seconds only asks for the state, so a frame is never held up.
    if (!pending_.valid() || pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    const Region region = pending_.get();
    // get() has already emptied pending_, and answer_ is cleared before the call, so the callback
    // may itself call Start without its new request being wiped.
    if (auto answer = std::exchange(answer_, nullptr)) answer(region);
}

}  // namespace wl::privacy
