/*
 * Builds a JSON object piece by piece in memory owned by the caller. Begin has to come first, then
 * any number of fields, then End, which gives the length to keep. Every byte passes through the
 * two Put methods, which check the capacity, and one refusal marks the whole line as failed until
 * Begin or Reset.
 */
#include "kit/analytics/EventLine.h"

#include "engine/base/ShortestDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

namespace wl::analytics {

void EventLine::Put(char c) {
    if (size_ >= cap_) {
        ok_ = false;
        return;
    }
    out_[size_++] = c;
}

void EventLine::Put(std::string_view s) {
    // A piece goes in whole or not at all: with 8 of 10 bytes used, 2 more fit and 3 are refused.
    // Later, shorter pieces may still be written, but the failure sticks.
    if (size_ + s.size() > cap_) {
        ok_ = false;
        return;
    }
    for (char c : s) out_[size_++] = c;
}

void EventLine::Key(std::string_view key) {
    // Right after Begin's brace the size is 1, so the first key gets no comma. Keys are written
    // unescaped and must not contain quotes, backslashes or control characters.
    Put(size_ > 1 ? ",\"" : "\"");
    Put(key);
    Put("\":");
}

void EventLine::Escaped(std::string_view s) {
    static constexpr char HEX[] = "0123456789abcdef";
    Put('"');
    for (char ch : s) {
        // Unsigned, so that bytes of 0x80 and above, as in UTF-8 text, are not taken for control
        // characters and pass unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            Put('\\');
            Put(ch);
        } else if (c == '\n') {
            Put("\\n");
        } else if (c == '\t') {
            Put("\\t");
        } else if (c == '\r') {
            Put("\\r");
        } else if (c < 0x20) {
            const char u[] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 15]};
            Put(std::string_view(u, sizeof u));
        } else {
            Put(ch);
        }
    }
    Put('"');
}

// Writes UTC time with milliseconds cut, not rounded: 1.125 gives 1970-01-01T00:00:01.125Z.
// Negative or non-finite input counts as 0. No terminating zero is added, so callers need the
// returned length.
std::size_t EventLine::FormatTime(double unixSeconds, char* out) {
    if (!std::isfinite(unixSeconds) || unixSeconds < 0) unixSeconds = 0;
    const auto whole = static_cast<std::time_t>(unixSeconds);
    const int millis = std::min(999, static_cast<int>((unixSeconds - static_cast<double>(whole)) * 1000.0));
    std::tm tm{};
    gmtime_r(&whole, &tm);
    const int fields[] = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    std::size_t n = 0;
    // Fills the field from its right end, which gives leading zeros: 7 in width 3 becomes 007.
    const auto digits = [&](int v, int width) {
        for (int i = width - 1; i >= 0; --i) {
            out[n + static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
            v /= 10;
        }
        n += static_cast<std::size_t>(width);
    };
    digits(fields[0], 4);
    out[n++] = '-';
    digits(fields[1], 2);
    out[n++] = '-';
    digits(fields[2], 2);
    out[n++] = 'T';
    digits(fields[3], 2);
    out[n++] = ':';
    digits(fields[4], 2);
    out[n++] = ':';
    digits(fields[5], 2);
    out[n++] = '.';
    digits(millis, 3);
    out[n++] = 'Z';
    return n;
}

void EventLine::Begin(std::string_view kind, double unixSeconds, std::string_view session) {
    size_ = 0;
    ok_ = true;
    Put('{');
    char time[32];
    const std::size_t n = FormatTime(unixSeconds, time);
    // Time must stay the first field, because the recorder reads the date at a fixed offset in
    // each line.
    Key("time");
    Put('"');
    Put(std::string_view(time, n));
    Put('"');
    Key("session");
    Escaped(session);
    Key("kind");
    Escaped(kind);
}

void EventLine::Text(std::string_view key, std::string_view value) {
    Key(key);
    Escaped(value);
}

void EventLine::Number(std::string_view key, double value) {
    Key(key);
    if (!std::isfinite(value)) {
        Put("null");  // JSON has no NaN or infinity
        return;
    }
    char digits[32];
#ifdef __EMSCRIPTEN__
    Put(std::string_view(digits, ShortestDigits(value, digits, sizeof digits)));
#else
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    Put(std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
#endif
}

// Kept apart from the double version because widening first would print 0.1f as
// 0.10000000149011612.
void EventLine::Number(std::string_view key, float value) {
    Key(key);
    if (!std::isfinite(value)) {
        Put("null");
        return;
    }
    char digits[32];
#ifdef __EMSCRIPTEN__
    Put(std::string_view(digits, ShortestDigits(value, digits, sizeof digits)));
#else
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    Put(std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
#endif
}

void EventLine::Integer(std::string_view key, long long value) {
    Key(key);
    // The longest value, the lowest long long, takes 20 characters.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    Put(std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
}

std::size_t EventLine::End() {
    // The newline counts in the length and is the only raw one that values can leave in a line,
    // since Escaped rewrites the others; the recorder splits its batches on it.
    Put("}\n");
    return ok_ ? size_ : 0;
}

}  // namespace wl::analytics
