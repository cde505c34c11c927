#pragma once
// The player's profile on this computer: the name they sign in with, chosen
// once in the sign-in dialog (or given with `--player`) and remembered in the
// preferences. A name is 2 to 16 characters of ASCII letters, digits, spaces,
// '-', '_' and '.', beginning and ending with a letter or digit: it shows on
// the leaderboards of everyone sharing the cloud folder.
#include <cstddef>
#include <string>

namespace wl::gameservices {

class PlayerProfile {
public:
    static constexpr std::size_t MIN_LENGTH = 2;
    static constexpr std::size_t MAX_LENGTH = 16;
    static constexpr const char* PREF_KEY = "gameservices-player";
    // The name the dialog offers when the system user's name is no valid player name.
    static constexpr const char* FALLBACK_NAME = "Player";

    // Why `name` cannot be a player name, for the player to read; empty when it can.
    static std::string Problem(const std::string& name);
    static bool Valid(const std::string& name) { return Problem(name).empty(); }
    // Whether `c` may appear in a name at all (the dialog ignores other keys).
    static bool Allowed(char c);

    // The remembered name; empty when none (or when the stored one is no valid name).
    static std::string Remembered();
    // Keeps `name` (valid) in the preferences.
    static void Remember(const std::string& name);
    // The system user's name when it makes a valid player name, else FALLBACK_NAME.
    static std::string DefaultName();
};

}  // namespace wl::gameservices
