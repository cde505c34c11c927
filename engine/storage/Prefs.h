#pragma once
// The player's preferences (volume, last boat, tutorial seen, ...): a small
// typed key-value store kept in memory and written to <configPath>/prefs.json by Save().
//
// The file is one JSON object, sorted by key, one entry per key that names its type:
//   { "musicVolume": { "type": "float", "value": 0.5 },
//     "bestBoat":    { "type": "int", "value": 3 },
//     "playerName":  { "type": "string", "value": "Ada" } }
// A float that is not finite is written as the text "nan", "inf" or "-inf".
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/Statics.h"

namespace wl {

class Prefs {
public:
    // Each key has one type. A getter for another type than the key holds
    // returns its default (GetInt on a float key returns defaultValue), and a
    // setter replaces the key, type included.
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, std::string value);
    static std::string GetString(const std::string& key, std::string_view defaultValue = {});

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store with an atomic replace. False (and an error logged)
    // when the file could not be written; the previous file is then unchanged.
    // A file that Load could not read is never written over: Save is then
    // false, with one error the first time.
    static bool Save();

    // Replaces the store with the file's contents. Every operation loads
    // first if nothing was loaded yet, so set Application's data folder before
    // the first use. A missing file is an empty store. A file that cannot be
    // read whole (truncated, not JSON, not an object, entries of the wrong
    // shape, nested deeper than JsonText::MAX_DEPTH, over MAX_BYTES) keeps
    // every entry that could be read, is moved aside as
    // prefs.json.corrupt-YYYYMMDD-HHMMSS[-N] and a warning names it. A file
    // that exists but cannot be read at all (no permission, a folder, an I/O
    // error) is not damaged: the store starts empty, a warning says so, and
    // the file is kept as it is.
    static void Load();

    // Far above any real settings file.
    static constexpr std::uintmax_t MAX_BYTES = 1024 * 1024;

    static std::filesystem::path FilePath();

    WL_STATICS_RESET(Prefs);

private:
    using Value = std::variant<int, float, std::string>;

    static void EnsureLoaded();
    template <class T>
    static const T* Find(const std::string& key);

    static inline std::map<std::string, Value> values;
    static inline bool loaded = false;
    // Why the file on disk could not be read; Save leaves it alone while set.
    static inline std::string unreadable;
    static inline bool refusalLogged = false;
};

}  // namespace wl
