#pragma once
// Reading figures out of what the game printed or wrote, without regular
// expressions (which would take a test's file longer to compile than its tests).
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wl::test {

// Whether `text` is one or more decimal digits.
inline bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The digits right after the first `marker` in `text` that has digits after
// it ("coins" of `"coins":250` after `"coins":`); none when no marker has.
inline std::optional<std::string> DigitsAfter(std::string_view text, std::string_view marker) {
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
        std::size_t end = at + marker.size();
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end > at + marker.size()) return std::string(text.substr(at + marker.size(), end - at - marker.size()));
    }
    return std::nullopt;
}

// `text` with every `from` in it made `to`.
inline std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The lines of `text`, without their line ends; a last line without one too.
inline std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace wl::test
