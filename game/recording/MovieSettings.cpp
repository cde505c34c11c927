/*
 * Reads the recording rig's settings from JSON and copies them onto the camera rig. Load fetches
 * the text, Parse turns it into a fresh MovieSettings, and UnknownBoats compares the boat keys
 * with the catalog. Problems are gathered in a list, so one pass can report several, and `current`
 * is replaced only when that list stays empty.
 */
#include "game/recording/MovieSettings.h"

#include <cmath>
#include <sstream>

#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonText.h"
#include "game/economy/EconomyManager.h"
#include "game/recording/CinematicCamera.h"
#include "kit/economy/Catalog.h"

namespace wl {
namespace {
using nlohmann::json;

constexpr std::size_t MAX_BOATS = 64;

// Keeps references to the node, the file name and the error list, so it must not outlive them. A
// missing key leaves the caller's value alone, which is how the defaults in MovieSettings survive;
// a bad value adds a problem and leaves it alone too.
class Reader {
public:
    Reader(const json& node, const std::string& file, std::vector<std::string>& errors)
        : node_(node), file_(file), errors_(errors) {}

    void Flag(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (!v->is_boolean()) return Fail(key, "must be true or false");
            out = v->get<bool>();
        }
    }
    void Number(const char* key, float& out, float min, float max) {
        const json* v = Find(key);
        if (!v) return;
        // Anything that is no number becomes NAN, which fails both comparisons below, so the
        // negated test rejects it with the same message as a number out of range.
        const double d = v->is_number() ? v->get<double>() : NAN;
        if (!(d >= min && d <= max)) {
            std::ostringstream s;
            s << "must be a number between " << min << " and " << max;
            return Fail(key, s.str());
        }
        out = static_cast<float>(d);
    }
    void Names(const char* key, std::vector<std::string>& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array() || v->size() > MAX_BOATS)
            return Fail(key, "must be a list of at most " + std::to_string(MAX_BOATS) + " boat keys");
        // Gathered aside, so a bad entry halfway through leaves the caller's list whole.
        std::vector<std::string> names;
        for (const json& n : *v) {
            if (!n.is_string()) return Fail(key, "must hold boat keys (texts)");
            names.push_back(n.get<std::string>());
        }
        out = std::move(names);
    }
    // Without this a misspelt key would pass unnoticed: its setting would simply keep its default.
    void OnlyKnown(std::initializer_list<const char*> keys) {
        for (const auto& [name, value] : node_.items()) {
            bool known = false;
            for (const char* k : keys) known = known || name == k;
            if (!known) Fail(name, "is not a setting of the recording rig");
        }
    }

private:
    const json* Find(const char* key) const {
        auto it = node_.find(key);
        return it == node_.end() ? nullptr : &*it;
    }
    void Fail(const std::string& key, const std::string& problem) { errors_.push_back(file_ + ": " + key + ": " + problem); }

    const json& node_;
    const std::string& file_;
    std::vector<std::string>& errors_;
};

}  // namespace

void MovieSettingsFile::ResetStatics() { current = {}; }

// movieMode is not copied, since the camera has no part in it: MovieSet reads it to decide whether
// to add a MovieMode.
void MovieSettings::ApplyTo(CinematicCamera& rig) const {
    rig.noPlayMode = noPlayMode;
    rig.noEnemies = noEnemies;
    rig.rippleOrthoSize = rippleOrthoSize;
    rig.sunSpeedModifier = sunSpeedModifier;
    rig.destroyDuringPlay = destroyDuringPlay;
    rig.sunStartRot = sunStartRot;
    rig.boats = boats;
    rig.waterSpeed = waterSpeed;
    rig.changeInterval = changeInterval;
}

std::filesystem::path MovieSettingsFile::DefaultPath() { return Application::dataPath() / "movie.json"; }

std::vector<std::string> MovieSettingsFile::Load(const std::filesystem::path& path) {
    std::string error;
    const auto text = AtomicFile::ReadAll(path, &error, MAX_BYTES);
    if (!text) return {path.string() + ": (file): cannot be read (" + error + ")"};
    MovieSettings settings;
    std::vector<std::string> errors = Parse(*text, path.filename().string(), settings);
    // The boat keys are compared only when the text parsed cleanly and a catalog is loaded;
    // without a catalog they are accepted as they are.
    if (errors.empty() && EconomyManager::catalog)
        errors = UnknownBoats(settings, *EconomyManager::catalog, path.filename().string());
    if (errors.empty()) current = std::move(settings);
    return errors;
}

std::vector<std::string> MovieSettingsFile::UnknownBoats(const MovieSettings& settings, const economy::Catalog& catalog,
                                                         const std::string& file) {
    std::vector<std::string> errors;
    for (const std::string& key : settings.boats) {
        const economy::ItemDefinition* item = catalog.FindItem(key);
        // An item that exists but lacks the "boat" tag is reported just like a key that is not
        // there.
        if (!item || !item->HasTag("boat")) errors.push_back(file + ": boats: \"" + key + "\" is no boat of the catalog");
    }
    return errors;
}

std::vector<std::string> MovieSettingsFile::Parse(const std::string& text, const std::string& file,
                                                  MovieSettings& out) {
    std::string parseError;
    const auto doc = JsonText::Parse(text, &parseError);
    if (!doc) return {file + ": (file): " + parseError};
    if (!doc->is_object()) return {file + ": (file): must be an object"};
    std::vector<std::string> errors;
    Reader r(*doc, file, errors);
    r.OnlyKnown({"noPlayMode", "noEnemies", "rippleOrthoSize", "sunSpeedModifier", "destroyDuringPlay", "sunStartRot",
                 "boats", "waterSpeed", "changeInterval", "movieMode"});
    // Filled apart from `out`, so one bad setting keeps all the others from reaching the caller.
    MovieSettings s;
    r.Flag("noPlayMode", s.noPlayMode);
    r.Flag("noEnemies", s.noEnemies);
    r.Number("rippleOrthoSize", s.rippleOrthoSize, 0.01f, 10000);
    r.Number("sunSpeedModifier", s.sunSpeedModifier, 0, 100);
    r.Flag("destroyDuringPlay", s.destroyDuringPlay);
    r.Number("sunStartRot", s.sunStartRot, -360, 360);
    r.Names("boats", s.boats);
    r.Number("waterSpeed", s.waterSpeed, -1, 1000);
    r.Number("changeInterval", s.changeInterval, 0, 60);
    r.Flag("movieMode", s.movieMode);
    if (errors.empty()) out = std::move(s);
    return errors;
}

}  // namespace wl
