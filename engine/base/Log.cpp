/*
 * Counts each message, prints it to stderr in escaped form and hands it to the listeners of
 * OnMessage. The four level methods lead to Write, which counts first, prints if the console is
 * enabled and the level is high enough, and then raises the event with the raw text. Console text
 * goes through Printable, which escapes it and then cuts a long result in the middle. The mutex
 * covers the console output, not the counters or the console settings.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>

namespace wl {
namespace {
std::mutex consoleMutex;
LogType consoleLevel = LogType::Info;
bool consoleEnabled = true;
// Indexed by the numeric value of LogType, so the size must match the enum's values 0 to 3.
std::array<int, 4> counts{};
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Info: return "info";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Exception: return "exception";
    }
    return "?";
}

namespace {
// The length of the UTF-8 character that starts `text` when it is a whole,
// printable one (no C1 control code, no overlong or surrogate form); 0 otherwise.
std::size_t PrintableCharacter(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    std::size_t length = 0;
    char32_t code = 0;
    // The lead byte gives the length and the top bits of the code. For c3 a9 the length is 2 and
    // code starts as 3; the loop below makes it (3 << 6) | 0x29 = 0xe9.
    if (lead >= 0xc2 && lead <= 0xdf) length = 2, code = lead & 0x1f;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3, code = lead & 0x0f;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4, code = lead & 0x07;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    // The smallest code that needs each length, indexed by length. The bytes e0 80 80 decode to 0,
    // below 0x800, and are refused as overlong.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    if (code >= 0x80 && code <= 0x9f) return 0;  // C1 controls: a terminal may act on them
    return length;
}

void Escape(std::string_view text, std::string& out) {
    static const char* digits = "0123456789abcdef";
    while (!text.empty()) {
        if (const std::size_t n = PrintableCharacter(text)) {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
            continue;
        }
        const auto c = static_cast<unsigned char>(text[0]);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == 0xc2 && text.size() > 1 && static_cast<unsigned char>(text[1]) >= 0x80 &&
                 static_cast<unsigned char>(text[1]) <= 0x9f) {
            // A C1 control code, written as the character it is.
            out += "\\u00";
            out += digits[static_cast<unsigned char>(text[1]) >> 4];
            out += digits[static_cast<unsigned char>(text[1]) & 15];
            text.remove_prefix(2);
            continue;
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        // One byte is consumed, so whatever follows a broken sequence is examined afresh and
        // readable text after it survives.
        text.remove_prefix(1);
    }
}

// Back to the start of the UTF-8 character `at` is in.
std::size_t CharacterStart(const std::string& text, std::size_t at) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) --at;
    return at;
}
}  // namespace

std::string Log::Printable(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    Escape(text, out);
    if (out.size() <= maxBytes) return out;
    // The start says what the message is about, the end often what follows from it.
    const std::size_t keep = maxBytes > 64 ? maxBytes - 48 : maxBytes / 2;
    // With maxBytes 1000, keep is 952: about 714 bytes from the start and 238 from the end,
    // leaving 48 for the marker. Both cuts move back to a character's start, so no UTF-8 character
    // is split.
    const std::size_t head = CharacterStart(out, keep * 3 / 4);
    const std::size_t tail = CharacterStart(out, out.size() - (keep - keep * 3 / 4));
    return out.substr(0, head) + " […" + std::to_string(tail - head) + " bytes left out…] " + out.substr(tail);
}

void Log::Info(std::string_view m) { Write(LogType::Info, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Exception(std::string_view m, std::string_view st) { Write(LogType::Exception, m, st); }

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    ++counts[static_cast<int>(type)];
    if (consoleEnabled && type >= consoleLevel) {
        // Held over the message and its stack trace, so another thread's message cannot land
        // between them.
        std::lock_guard lock(consoleMutex);
        // One message, one line: whatever outside text it carries.
        const std::string line = Printable(message);
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), line.c_str());
        for (std::size_t at = 0; at < stackTrace.size();) {
            // For a last line without a newline, find returns npos and min turns it into the
            // text's size; at then passes the end and the loop stops.
            const std::size_t end = std::min(stackTrace.find('\n', at), stackTrace.size());
            std::fprintf(stderr, "%s\n", Printable(stackTrace.substr(at, end - at)).c_str());
            at = end + 1;
        }
    }
    // Independent of the console settings: a message too low for the console still reaches
    // listeners. The check avoids building two strings for nobody.
    if (OnMessage.HasSubscribers()) OnMessage.Raise(std::string(message), std::string(stackTrace), type);
}

void Log::SetConsoleLevel(LogType minimum) { consoleLevel = minimum; }
void Log::SetConsoleEnabled(bool enabled) { consoleEnabled = enabled; }
int Log::Count(LogType type) { return counts[static_cast<int>(type)]; }
void Log::ResetCounts() { counts = {}; }

}  // namespace wl
