/*
 * Turns the tuning JSON into a Tuning, checking each setting's type and range on the way. Load
 * reads the file and hands its text to Parse, which wraps ParseUnguarded so that an exception
 * becomes one more problem line. ParseUnguarded walks the sections with one Reader each, and these
 * share a single error list, so one load can report many problems at once. A setting the file
 * leaves out keeps the value already in the struct, except the five phase curves, which must be
 * given. The shared current values change only when the error list ends up empty.
 */
#include "game/scenes/Tuning.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonText.h"

namespace wl {
namespace {
using nlohmann::json;

// A JSON number as the float the game keeps, or nullopt when no finite float holds it.
std::optional<float> AsFloat(const json& n) {
    // The range is checked while the number is still a double, because converting a double beyond
    // float's range is undefined behaviour. 1e39 is turned away here; a tiny number such as 1e-60
    // passes and becomes 0.
    const double d = n.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    const float f = static_cast<float>(d);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

// The lowest and highest values the curve takes from key a to key b: at the
// keys, or where the cubic between them turns.
std::pair<float, float> SegmentRange(const AnimationCurve& curve, const Keyframe& a, const Keyframe& b) {
    float low = std::min(a.value, b.value);
    float high = std::max(a.value, b.value);
    // A step holds one of the two key values, so the ends already bound it, and an infinite
    // tangent would spoil the arithmetic below.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return {low, high};  // a step
    // Tangents are slopes per unit of time. Multiplying them by the span turns them into slopes
    // over s, which runs from 0 at key a to 1 at key b.
    const double span = static_cast<double>(b.time) - a.time;
    const double p0 = a.value, p1 = b.value, m0 = a.outTangent * span, m1 = b.inTangent * span;
    // The derivative of the Hermite cubic over s in [0, 1]: qa s^2 + qb s + qc.
    const double qa = 6 * p0 + 3 * m0 - 6 * p1 + 3 * m1;
    const double qb = -6 * p0 - 4 * m0 + 6 * p1 - 2 * m1;
    const double qc = m0;
    std::vector<double> turns;
    // With qa close to zero the derivative is a straight line with at most one root, and the
    // quadratic formula would divide by almost nothing. Keys (0, 0) and (1, 0) with an out slope
    // of 4 and an in slope of -4 give qa = 0, qb = -8, qc = 4, so the turn is at s = 0.5, where
    // the cubic reaches 1 although both keys are 0.
    if (std::fabs(qa) < 1e-12 * (std::fabs(qb) + std::fabs(qc) + 1)) {
        if (qb != 0) turns.push_back(-qc / qb);
    } else if (const double disc = qb * qb - 4 * qa * qc; disc >= 0) {
        turns.push_back((-qb + std::sqrt(disc)) / (2 * qa));
        turns.push_back((-qb - std::sqrt(disc)) / (2 * qa));
    }
    for (const double s : turns) {
        // The ends are already counted, and turns outside the segment belong to no part of the
        // curve. Written as a negation, the test also drops a NaN root.
        if (!(s > 0 && s < 1)) continue;
        const float v = curve.Evaluate(static_cast<float>(a.time + s * span));
        low = std::min(low, v);
        high = std::max(high, v);
        // std::min and std::max keep their first argument when the second is NaN, which would hide
        // it. Returning the bad value as both ends lets the caller's finite check see it.
        if (!std::isfinite(v)) return {v, v};
    }
    return {low, high};
}

// Reads one object of the file, collecting problems under dotted key names.
class Reader {
public:
    // Keeps references to the node and the error list, so both must outlive the Reader. The prefix
    // is empty at the top level and ends in a dot below it, as in "run.".
    Reader(const json& node, std::string prefix, std::string file, std::vector<std::string>& errors)
        : node_(node), prefix_(std::move(prefix)), file_(std::move(file)), errors_(errors) {}

    // A missing or mistyped section is read as an empty object, so the calls that follow need no
    // special case: optional settings keep their defaults and required curves still report that
    // they are missing. EMPTY is static because the returned Reader keeps a reference to it.
    Reader Object(const std::string& key) {
        static const json EMPTY = json::object();
        const json* child = Find(key);
        if (child && !child->is_object()) {
            Fail(key, "must be an object");
            child = nullptr;
        }
        return Reader(child ? *child : EMPTY, Name(key) + ".", file_, errors_);
    }

    // Bounds are compared as floats, the type the value is kept in, so the
    // documented bounds themselves (0.1) are allowed.
    void Number(const std::string& key, float& out, float min, float max) {
        // An absent key is no error and leaves out untouched. The same holds after a failed check,
        // since out is written only on the last line.
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_number()) return Fail(key, "must be a number");
        const std::optional<float> f = AsFloat(*v);
        if (!f || *f < min || *f > max) {
            std::ostringstream s;
            // Quotes the number as the JSON holds it, not the rounded float that was compared.
            s << "must be between " << min << " and " << max << ", is " << v->dump();
            return Fail(key, s.str());
        }
        out = *f;
    }

    void Integer(const std::string& key, int& out, int min, int max) {
        const json* v = Find(key);
        if (!v) return;
        // Tests how the number is written, not only its value: 6 is accepted, while 6.0 is stored
        // as a floating-point number and refused.
        if (!v->is_number_integer()) return Fail(key, "must be a whole number");
        const long long i = v->get<long long>();
        if (i < min || i > max)
            return Fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
        out = static_cast<int>(i);
    }

    void ColorValue(const std::string& key, Color& out) {
        const json* v = Find(key);
        if (!v) return;
        // Parsed into a local first, so a malformed colour cannot leave a half-written value in
        // out.
        Color c;
        if (!v->is_string() || !Color::TryParseHtml(v->get<std::string>(), c))
            return Fail(key, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        out = c;
    }

    // [[time, value], ...] or [[time, value, inTangent, outTangent], ...];
    // two-number keys get the slopes of the straight lines between keys.
    void Curve(const std::string& key, AnimationCurve& out, float minValue, float maxValue, bool required = true) {
        // Works in three passes: check and collect the keys, fill in the slopes that were not
        // given, then check the curve between the keys. The first problem ends the reading of this
        // curve, and out is replaced only when all three passes succeed.
        const json* v = Find(key);
        if (!v) {
            if (required) Fail(key, "is missing");
            return;
        }
        if (!v->is_array() || v->empty()) return Fail(key, "must be a list of keys [time, value]");
        std::vector<Keyframe> keys;
        // Runs parallel to keys and remembers which of them brought their own tangents, so that
        // the slope pass leaves those alone.
        std::vector<bool> given;
        for (std::size_t i = 0; i < v->size(); ++i) {
            const json& k = (*v)[i];
            const std::string at = key + "[" + std::to_string(i) + "]";
            if (!k.is_array() || (k.size() != 2 && k.size() != 4) ||
                !std::all_of(k.begin(), k.end(), [](const json& n) { return n.is_number(); }))
                return Fail(at, "must be [time, value] or [time, value, inTangent, outTangent]");
            std::vector<float> numbers;
            for (const json& n : k) {
                const std::optional<float> f = AsFloat(n);
                if (!f) return Fail(at, "numbers must be finite and within a float's range");
                numbers.push_back(*f);
            }
            Keyframe f(numbers[0], numbers[1]);
            if (k.size() == 4) {
                f.inTangent = numbers[2];
                f.outTangent = numbers[3];
            }
            // Strictly increasing times also keep the slope division below from dividing by zero.
            if (!keys.empty() && f.time <= keys.back().time) return Fail(at, "times must increase");
            // Two times can each fit a float while their distance does not: -3e38 and 3e38 lie
            // 6e38 apart, which overflows to infinity.
            if (!keys.empty() && !std::isfinite(f.time - keys.back().time))
                return Fail(at, "is too far from the key before it");
            if (f.value < minValue || f.value > maxValue) {
                std::ostringstream s;
                s << "value must be between " << minValue << " and " << maxValue;
                return Fail(at, s.str());
            }
            keys.push_back(f);
            given.push_back(k.size() == 4);
        }
        // Needs a pass of its own because an outgoing slope depends on the next key. For [0, 1],
        // [2, 5], [4, 5] the middle key gets an incoming slope of (5 - 1) / (2 - 0) = 2 and an
        // outgoing slope of 0. The outer sides of the first and last key have no neighbour and
        // stay flat.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (given[i]) continue;
            auto slope = [&keys](std::size_t a, std::size_t b) {
                return (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time);
            };
            keys[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
            keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : 0.0f;
        }
        AnimationCurve curve;
        for (const Keyframe& k : keys) curve.AddKey(k);
        // Tangents bend the curve between keys: it must stay in range there too.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            // A segment is reported under its later key, so a bad stretch between keys 0 and 1 is
            // named [1].
            const std::string at = key + "[" + std::to_string(i + 1) + "]";
            const float span = keys[i + 1].time - keys[i].time;
            // SegmentRange and the curve work with tangent times span, so that product must fit a
            // float too, even when both factors do.
            if (!std::isfinite(keys[i].outTangent * span) || !std::isfinite(keys[i + 1].inTangent * span))
                return Fail(at, "tangents are too steep for the distance to the key before it");
            const auto [low, high] = SegmentRange(curve, keys[i], keys[i + 1]);
            if (!std::isfinite(low) || !std::isfinite(high) || low < minValue || high > maxValue) {
                std::ostringstream s;
                // Shows the low end if that one broke the rule, otherwise the high end.
                s << "the curve from the key before to this one must stay between " << minValue << " and "
                  << maxValue << ", it reaches " << (low < minValue || !std::isfinite(low) ? low : high);
                return Fail(at, s.str());
            }
        }
        out = curve;
    }

    // [["#RRGGBB", time], ...], opaque.
    void GradientValue(const std::string& key, Gradient& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array() || v->empty() || v->size() > static_cast<std::size_t>(Gradient::MAX_KEYS))
            return Fail(key, "must be a list of 1 to 8 keys [\"#RRGGBB\", time]");
        std::vector<GradientColorKey> keys;
        for (std::size_t i = 0; i < v->size(); ++i) {
            const json& k = (*v)[i];
            // Declared inside the loop, and filled by the last condition of the check below, which
            // runs only once the entry is known to be a pair of a string and a number.
            Color c;
            if (!k.is_array() || k.size() != 2 || !k[0].is_string() || !k[1].is_number() ||
                !Color::TryParseHtml(k[0].get<std::string>(), c))
                return Fail(key + "[" + std::to_string(i) + "]", "must be [\"#RRGGBB\", time]");
            const std::optional<float> t = AsFloat(k[1]);
            if (!t || *t < 0 || *t > 1) return Fail(key + "[" + std::to_string(i) + "]", "time must be between 0 and 1");
            keys.push_back({c, *t});
        }
        // Full alpha at both ends of the gradient; the file sets colours and times only.
        const GradientAlphaKey alpha[] = {{1, 0}, {1, 1}};
        out.SetKeys(keys, alpha);
    }

    // Builds the "file: key: problem" line with the full dotted name, for example "tuning.json:
    // run.maxSpawnRate: must be a number". It only records the problem; callers return by
    // themselves.
    void Fail(const std::string& key, const std::string& problem) {
        errors_.push_back(file_ + ": " + Name(key) + ": " + problem);
    }

    // Keys the file has that nothing reads are typos worth reporting.
    void AllowOnly(std::initializer_list<const char*> known) {
        // Checks this level only, so each section needs its own call. The list must match the keys
        // that are read: a setting read but not listed here would be reported as unknown, and that
        // alone makes the load fail.
        if (!node_.is_object()) return;
        for (auto it = node_.begin(); it != node_.end(); ++it) {
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
                Fail(it.key(), "is not a known setting");
        }
    }

private:
    // Returns a pointer into the parsed document, or nullptr when the key is absent. A key set to
    // JSON null counts as present and then fails the type check.
    const json* Find(const std::string& key) const {
        if (!node_.is_object()) return nullptr;
        auto it = node_.find(key);
        return it == node_.end() ? nullptr : &*it;
    }
    std::string Name(const std::string& key) const { return prefix_ + key; }

    const json& node_;
    std::string prefix_;
    std::string file_;
    std::vector<std::string>& errors_;
};

// The highest value at the keys or between them, since tangents can lift the curve above both
// neighbours. An empty curve gives minus infinity.
float MaxOf(const AnimationCurve& c) {
    float m = -INFINITY;
    const auto& keys = c.keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        m = std::max(m, keys[i].value);
        if (i + 1 < keys.size()) m = std::max(m, SegmentRange(c, keys[i], keys[i + 1]).second);
    }
    return m;
}
}  // namespace

void TuningFile::ResetStatics() { current = Tuning{}; }

std::filesystem::path TuningFile::DefaultPath() { return Application::dataPath() / "tuning.json"; }

std::vector<std::string> TuningFile::Load(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    std::string error;
    const auto text = AtomicFile::ReadAll(path, &error, MAX_BYTES);
    if (!text) return {path.string() + ": (file): cannot be read (" + error + ")"};
    // Parse writes settings as it goes, even when others fail, so it fills a local copy and the
    // values in use are never half replaced.
    Tuning t;
    std::vector<std::string> errors = Parse(*text, name, t);
    if (errors.empty()) current = std::move(t);
    return errors;
}

std::vector<std::string> TuningFile::Parse(const std::string& text, const std::string& file, Tuning& t) {
    // Problems collected before an exception are lost with it; the caller then gets this single
    // line.
    try {
        return ParseUnguarded(text, file, t);
    } catch (const std::exception& e) {
        // Whatever a damaged file trips over is named like any other problem.
        return {file + ": (file): could not be read: " + e.what()};
    }
}

std::vector<std::string> TuningFile::ParseUnguarded(const std::string& text, const std::string& file, Tuning& t) {
    std::vector<std::string> errors;
    std::string parseError;
    auto parsed = JsonText::Parse(text, &parseError);
    if (!parsed) return {file + ": (file): is not valid JSON: " + parseError};
    // Must live until the end of the function, because the Readers below refer into it.
    const json root = std::move(*parsed);
    // Without this check a list or a bare number at the top would look like a file with no
    // sections, and only the missing curves would be reported.
    if (!root.is_object()) return {file + ": (file): must be a JSON object"};
    Reader top(root, "", file, errors);
    top.AllowOnly({"run", "phases", "spawner", "player", "wake", "pickups", "scenery"});

    // Read before the phases because the enemySpeed check there compares against maxGameSpeed. If
    // the file omits that setting, the struct's default of 22 is the limit, and a curve that
    // reaches exactly 22 is refused.
    Reader run = top.Object("run");
    run.AllowOnly({"maxGameSpeed", "gameSpeedIncreasePerSecond", "maxSpawnRate", "spawnRateIncreasePerSecond"});
    run.Number("maxGameSpeed", t.run.maxGameSpeed, 0.1f, 200);
    run.Number("gameSpeedIncreasePerSecond", t.run.gameSpeedIncreasePerSecond, 0, 100);
    run.Number("maxSpawnRate", t.run.maxSpawnRate, 0.01f, 60);
    run.Number("spawnRateIncreasePerSecond", t.run.spawnRateIncreasePerSecond, 0, 60);

    Reader phases = top.Object("phases");
    phases.AllowOnly({"enemySpeed", "spawnRate", "moveChance", "enemiesPerPhase", "difficulty"});
    phases.Curve("enemySpeed", t.phases.enemySpeed, 0, 200);
    phases.Curve("spawnRate", t.phases.spawnRate, 0, 60);
    phases.Curve("moveChance", t.phases.moveChance, 0, 1);
    phases.Curve("enemiesPerPhase", t.phases.enemiesPerPhase, 0, 10000);
    phases.Curve("difficulty", t.phases.difficulty, 0, 10);
    // The normalized speed divides by (cap - base): the cap must stay above every base.
    if (t.phases.enemySpeed.length() > 0 && MaxOf(t.phases.enemySpeed) >= t.run.maxGameSpeed)
        phases.Fail("enemySpeed", "must stay below run.maxGameSpeed everywhere");

    Reader spawner = top.Object("spawner");
    spawner.AllowOnly({"startRate", "aboveScreenOffset"});
    spawner.Number("startRate", t.spawner.startRate, 0.01f, 60);
    spawner.Number("aboveScreenOffset", t.spawner.aboveScreenOffset, 0, 200);

    Reader player = top.Object("player");
    player.AllowOnly({"speed", "touchSensitivity", "interactTimeThreshold"});
    player.Number("speed", t.player.speed, 0.01f, 100);
    player.Number("touchSensitivity", t.player.touchSensitivity, 0.01f, 100);
    player.Number("interactTimeThreshold", t.player.interactTimeThreshold, 0, 5);

    Reader wake = top.Object("wake");
    wake.AllowOnly({"rateOverDistance", "rateOverTime", "startSpeed", "startLifetime", "startColor", "lineTailPoints"});
    wake.Number("rateOverDistance", t.wake.rateOverDistance, 0, 1000);
    wake.Number("rateOverTime", t.wake.rateOverTime, 0, 1000);
    wake.Number("startSpeed", t.wake.startSpeed, 0, 100);
    wake.Number("startLifetime", t.wake.startLifetime, 0, 30);
    wake.ColorValue("startColor", t.wake.startColor);
    wake.Integer("lineTailPoints", t.wake.lineTailPoints, 0, 64);

    Reader pickups = top.Object("pickups");
    pickups.AllowOnly({"pathSpeed", "gemChance", "textOffsetY"});
    pickups.Number("pathSpeed", t.pickups.pathSpeed, 0, 100);
    pickups.Number("gemChance", t.pickups.gemChance, 0, 1);
    pickups.Number("textOffsetY", t.pickups.textOffsetY, -50, 50);

    Reader scenery = top.Object("scenery");
    scenery.AllowOnly({"sunSpeedMult", "sunRotationSpeed", "sunBrightness", "sunColor", "meterSpeedColor", "water",
                       "rock", "cliff", "coin", "gem", "boat"});
    scenery.Number("sunSpeedMult", t.scenery.sunSpeedMult, 0, 100);
    // These two curves are optional, unlike the phase curves; left out, they stay as the struct
    // holds them, which is empty by default.
    scenery.Curve("sunRotationSpeed", t.scenery.sunRotationSpeed, 0, 100, false);
    scenery.Curve("sunBrightness", t.scenery.sunBrightness, 0, 10, false);
    scenery.GradientValue("sunColor", t.scenery.sunColor);
    scenery.GradientValue("meterSpeedColor", t.scenery.meterSpeedColor);
    scenery.ColorValue("water", t.scenery.water);
    scenery.ColorValue("rock", t.scenery.rock);
    scenery.ColorValue("cliff", t.scenery.cliff);
    scenery.ColorValue("coin", t.scenery.coin);
    scenery.ColorValue("gem", t.scenery.gem);
    scenery.ColorValue("boat", t.scenery.boat);
    return errors;
}

}  // namespace wl
