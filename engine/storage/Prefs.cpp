#include "engine/storage/Prefs.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/ShortestDigits.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Application.h"
#include "engine/storage/JsonText.h"

namespace wl {
namespace {

using json = nlohmann::json;

// Builds as much of the document as the text allows. A crash while writing by
// hand, or a disk that lost the tail, leaves a prefix: every top-level entry
// that was closed before the damage is kept, the one cut in half is dropped
// (its last number may itself be cut short).
class PartialJsonReader {
public:
    json root;
    std::string error;  // empty when the whole text parsed

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(json::number_integer_t v) { return Put(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
    bool string(json::string_t& v) { return Put(std::move(v)); }
    // JSON text has no binary values; only the binary formats raise this.
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        slot_ = &(*stack_.back())[k];
        if (stack_.size() == 1) {
            openTopKey_ = k;
            topOpen_ = true;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const json::exception& e) {
        error = e.what();
        if (topOpen_ && root.is_object()) root.erase(openTopKey_);
        return false;
    }

private:
    json* Slot() {
        if (stack_.empty()) return &root;
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(nullptr);
            return &top.back();
        }
        return slot_;
    }
    bool Put(json v) {
        if (!Count()) return false;
        *Slot() = std::move(v);
        if (stack_.size() == 1) topOpen_ = false;
        return true;
    }
    bool Open(json v) {
        // Each level costs memory; a file of nothing but brackets must not
        // take the machine's. Stops the parse, keeping what came before.
        if (static_cast<int>(stack_.size()) >= JsonText::MAX_DEPTH) {
            error = "nested deeper than " + std::to_string(JsonText::MAX_DEPTH) + " levels";
            if (topOpen_ && root.is_object()) root.erase(openTopKey_);
            return false;
        }
        if (!Count()) return false;
        json* s = Slot();
        *s = std::move(v);
        stack_.push_back(s);
        return true;
    }
    bool Close() {
        stack_.pop_back();
        if (stack_.size() == 1) topOpen_ = false;
        return true;
    }

    // A file of countless tiny entries must not take the machine's memory
    // either: stops the parse there, keeping what came before.
    bool Count() {
        if (++values_ <= JsonText::MAX_VALUES) return true;
        error = "more than the " + std::to_string(JsonText::MAX_VALUES) + " values settings can hold";
        if (topOpen_ && root.is_object()) root.erase(openTopKey_);
        return false;
    }

    long values_ = 0;
    // Object members live in a std::map and array elements are only appended
    // to the innermost open container, so these pointers stay valid.
    std::vector<json*> stack_;
    json* slot_ = nullptr;
    std::string openTopKey_;
    bool topOpen_ = false;
};

json EncodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // The shortest text that reads back as this float keeps the file readable
    // (0.1 rather than 0.10000000149011612); fall back to the exact double if
    // reading it as a double and narrowing ever lands on a neighbour.
    char text[64];
    double shortest = 0.0;
#ifdef __EMSCRIPTEN__
    ShortestDigits(f, text, sizeof text);
    shortest = std::strtod(text, nullptr);
#else
    auto written = std::to_chars(text, text + sizeof text, f);
    std::from_chars(text, written.ptr, shortest);
#endif
    if (static_cast<float>(shortest) == f) return shortest;
    return static_cast<double>(f);
}

json Encode(const std::variant<int, float, std::string>& value) {
    if (const int* i = std::get_if<int>(&value)) return {{"type", "int"}, {"value", *i}};
    if (const float* f = std::get_if<float>(&value)) return {{"type", "float"}, {"value", EncodeFloat(*f)}};
    return {{"type", "string"}, {"value", std::get<std::string>(value)}};
}

std::optional<std::variant<int, float, std::string>> Decode(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto type = entry.find("type");
    auto value = entry.find("value");
    if (type == entry.end() || value == entry.end() || !type->is_string()) return std::nullopt;
    const std::string& name = type->get_ref<const std::string&>();
    if (name == "int") {
        if (value->is_number_unsigned()) {
            auto u = value->get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
        } else if (value->is_number_integer()) {
            auto i = value->get<std::int64_t>();
            if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
        }
        return std::nullopt;
    }
    if (name == "float") {
        if (value->is_number()) {
            const double d = value->get<double>();
            constexpr float FLOAT_MAX = std::numeric_limits<float>::max();
            // The shortest text for the largest float reads as a double just
            // above it; only from halfway to the next power of two on would
            // the number be out of a float's range.
            static const double OUT_OF_RANGE = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
            if (std::abs(d) >= OUT_OF_RANGE) return std::nullopt;
            if (std::abs(d) > FLOAT_MAX) return d > 0 ? FLOAT_MAX : -FLOAT_MAX;
            return static_cast<float>(d);
        }
        if (value->is_string()) {
            const std::string& text = value->get_ref<const std::string&>();
            if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
            if (text == "inf") return std::numeric_limits<float>::infinity();
            if (text == "-inf") return -std::numeric_limits<float>::infinity();
        }
        return std::nullopt;
    }
    if (name == "string" && value->is_string()) return value->get<std::string>();
    return std::nullopt;
}

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string joined;
    for (const auto& k : keys) {
        if (!joined.empty()) joined += ", ";
        joined += "'" + k + "'";
    }
    return joined;
}

}  // namespace

std::filesystem::path Prefs::FilePath() { return Application::configPath() / "prefs.json"; }

void Prefs::EnsureLoaded() {
    if (!loaded) Load();
}

template <class T>
const T* Prefs::Find(const std::string& key) {
    EnsureLoaded();
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Prefs::SetInt(const std::string& key, int value) {
    EnsureLoaded();
    values[key] = value;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

void Prefs::SetFloat(const std::string& key, float value) {
    EnsureLoaded();
    values[key] = value;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

void Prefs::SetString(const std::string& key, std::string value) {
    EnsureLoaded();
    values[key] = std::move(value);
}

std::string Prefs::GetString(const std::string& key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool Prefs::HasKey(const std::string& key) {
    EnsureLoaded();
    return values.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    EnsureLoaded();
    values.erase(key);
}

void Prefs::DeleteAll() {
    // Counts as loaded: the keys on disk must not come back before the next Save.
    loaded = true;
    values.clear();
}

bool Prefs::Save() {
    EnsureLoaded();
    if (!unreadable.empty()) {
        if (!refusalLogged) Log::Error("prefs: not saving over " + FilePath().string() + ", which could not be read (" +
                                       unreadable + "); settings changed in this session are not kept");
        refusalLogged = true;
        return false;
    }
    json root = json::object();
    for (const auto& [key, value] : values) root[key] = Encode(value);
    std::string text;
    try {
        text = root.dump(4);
    } catch (const json::type_error&) {
        Log::Warning("prefs: some keys or texts are not valid UTF-8; their bad bytes are saved as U+FFFD");
        text = root.dump(4, ' ', false, json::error_handler_t::replace);
    }
    text += '\n';
    std::string error;
    if (!AtomicFile::WriteAtomic(FilePath(), text, &error)) {
        Log::Error("prefs: " + error);
        return false;
    }
    return true;
}

void Prefs::Load() {
    loaded = true;
    values.clear();
    unreadable.clear();
    refusalLogged = false;
    const std::filesystem::path file = FilePath();
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) return;

    std::string problem;
    PartialJsonReader reader;
    AtomicFile::ReadFailure failure = AtomicFile::ReadFailure::None;
    if (auto text = AtomicFile::ReadAll(file, &problem, MAX_BYTES, &failure)) {
        try {
            json::sax_parse(*text, &reader);
        } catch (const std::bad_alloc&) {
            reader.error = "too large to hold in memory";
        }
        problem = reader.error;
    } else if (failure == AtomicFile::ReadFailure::Unreadable) {
        // Not damaged, only out of reach (no permission, a folder, a failing
        // disk): it may well hold the player's settings, so it stays as it is.
        unreadable = problem;
        Log::Warning("prefs: " + problem + "; playing with the default settings and leaving the file as it is");
        return;
    }
    std::size_t entries = 0;
    if (reader.root.is_object()) {
        std::vector<std::string> badKeys;
        for (const auto& [key, entry] : reader.root.items()) {
            ++entries;
            if (auto value = Decode(entry)) {
                values[key] = std::move(*value);
            } else {
                badKeys.push_back(key);
            }
        }
        if (!badKeys.empty()) {
            if (!problem.empty()) problem += "; ";
            problem += "wrong shape for " + JoinKeys(badKeys);
        }
    } else if (problem.empty()) {
        problem = "the top level is not a JSON object";
    }
    if (problem.empty()) return;

    std::error_code moveError;
    const std::filesystem::path aside = AtomicFile::MoveAside(file, moveError);
    std::string message = "prefs: " + file.string() + " could not be read whole (" + problem + "); kept " +
                          std::to_string(values.size()) + " of its " + std::to_string(entries) + " entries";
    if (aside.empty()) {
        message += " and could not move it aside: " + moveError.message();
    } else {
        message += " and moved it to " + aside.string();
    }
    Log::Warning(message);
}

void Prefs::ResetStatics() {
    values.clear();
    loaded = false;
    unreadable.clear();
    refusalLogged = false;
}

}  // namespace wl
