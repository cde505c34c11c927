#include "kit/gameservices/PlayerProfile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/storage/Prefs.h"

namespace wl::gameservices {
namespace {
bool LetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

bool PlayerProfile::Allowed(char c) { return LetterOrDigit(c) || c == ' ' || c == '-' || c == '_' || c == '.'; }

std::string PlayerProfile::Problem(const std::string& name) {
    if (name.size() < MIN_LENGTH) return "A name needs at least " + std::to_string(MIN_LENGTH) + " characters.";
    if (name.size() > MAX_LENGTH) return "A name has at most " + std::to_string(MAX_LENGTH) + " characters.";
    for (char c : name)
        if (!Allowed(c)) return "Use letters, digits, spaces, '-', '_' and '.' only.";
    if (!LetterOrDigit(name.front()) || !LetterOrDigit(name.back()))
        return "A name begins and ends with a letter or a digit.";
    return {};
}

std::string PlayerProfile::Remembered() {
    std::string name = Prefs::GetString(PREF_KEY);
    return Valid(name) ? name : std::string();
}

void PlayerProfile::Remember(const std::string& name) {
    if (!Valid(name)) return;
    // Written with the preferences' next save (a sign-in saves them at once);
    // the kit never waits on the disk inside a frame.
    Prefs::SetString(PREF_KEY, name);
}

std::string PlayerProfile::DefaultName() {
#ifdef __EMSCRIPTEN__
    // A page has no user of its own: the one the browser runtime reports is
    // made up ("web_user"), not the player's.
    return FALLBACK_NAME;
#else
    std::string user;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) user = pw->pw_name;
    if (user.empty())
        if (const char* env = std::getenv("USER")) user = env;
    return Valid(user) ? user : std::string(FALLBACK_NAME);
#endif
}

}  // namespace wl::gameservices
