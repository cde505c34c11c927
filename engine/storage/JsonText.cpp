#include "engine/storage/JsonText.h"

#include <exception>
#include <new>

namespace wl {

int JsonText::Depth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

namespace {
struct TooManyValues {};
}  // namespace

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string* error, int maxDepth,
                                              long maxValues) {
    auto fail = [&](std::string why) -> std::optional<nlohmann::json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (Depth(text, maxDepth) > maxDepth)
        return fail("nested deeper than " + std::to_string(maxDepth) + " levels");
    long values = 0;
    // Counted as the parser makes them, so a file of a million tiny values
    // is refused before it costs their memory.
    const auto count = [&](int, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::value || event == Event::object_start || event == Event::array_start)
            if (++values > maxValues) throw TooManyValues{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, count);
    } catch (const TooManyValues&) {
        return fail("more than the " + std::to_string(maxValues) + " values it can hold");
    } catch (const nlohmann::json::exception& e) {
        // parse_error for bad syntax, out_of_range for a number no double can hold.
        return fail(e.what());
    } catch (const std::bad_alloc&) {
        return fail("too large to hold in memory");
    }
}

}  // namespace wl
