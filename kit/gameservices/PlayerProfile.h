#pragma once
// The player's profile on this device: the name they sign in with, chosen
// once in the sign-in dialog (or given with `--player`) and remembered in the
// preferences. A name is 2 to 16 characters (code points of its UTF-8) of
// letters and digits of the main scripts, the accents and vowel signs that
// go on them, spaces, '-', '_' and '.', beginning and ending with a letter or
// digit: it shows on the leaderboards of everyone sharing the cloud folder,
// exactly as typed (it is not normalised: "é" typed as e and an accent is
// another name than "é" typed as one character). Control characters,
// direction overrides and invisible characters are never part of a name.
#include <cstddef>
#include <string>
#include <string_view>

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
    // Whether the code point `c` may appear in a name at all (the dialog ignores others).
    static bool Allowed(char32_t c);
    // The characters (code points) of a UTF-8 name.
    static std::size_t Length(std::string_view name);

    // The remembered name; empty when none (or when the stored one is no valid name).
    static std::string Remembered();
    // Keeps `name` (valid) in the preferences.
    static void Remember(const std::string& name);
    // The system user's name when it makes a valid player name, else FALLBACK_NAME.
    static std::string DefaultName();
};

}  // namespace wl::gameservices
