#include "engine/storage/JsonText.h"

#include <exception>
#include <new>

namespace wl {

namespace {
struct TooManyValues {};
struct TooDeep {};
}  // namespace

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string* error, int maxDepth,
                                              long maxValues) {
    auto fail = [&](std::string why) -> std::optional<nlohmann::json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    long values = 0;
    // Counted as the parser makes them, so a file of a million tiny values or
    // a thousand levels of brackets is refused before it costs their memory.
    const auto count = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        const bool opens = event == Event::object_start || event == Event::array_start;
        // `depth` counts the containers already open around this one.
        if (opens && depth >= maxDepth) throw TooDeep{};
        if (event == Event::value || opens)
            if (++values > maxValues) throw TooManyValues{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, count);
    } catch (const TooDeep&) {
        return fail("nested deeper than " + std::to_string(maxDepth) + " levels");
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
