#pragma once
// Reading JSON that came from a file on the player's machine, where any byte
// may have been damaged: every failure of the parser (bad syntax, a number
// too large for a double, nesting too deep to hold in memory) becomes an
// error text instead of an exception, and no text is parsed that nests deeper
// than the caller allows.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace wl {

class JsonText {
public:
    // Deeper than any file the game writes or ships, far shallower than what
    // would cost real memory.
    static constexpr int MAX_DEPTH = 64;
    // Values (objects, arrays, numbers, texts...) in one document: fifty
    // times the catalog, thousands of a save's items, and at most a few
    // megabytes of parsed tree, whatever the file holds.
    static constexpr long MAX_VALUES = 20000;

    // The document, or nullopt with "<what went wrong>" in *error. A text of
    // more than maxValues values, or nested deeper than maxDepth, is refused
    // while it is parsed.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error, int maxDepth = MAX_DEPTH,
                                               long maxValues = MAX_VALUES);
};

}  // namespace wl
