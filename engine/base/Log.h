#pragma once
// The game's log: four levels, a console sink and a message event that the
// in-game log capture listens to.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/Event.h"

namespace wl {

enum class LogType { Info = 0, Warning = 1, Error = 2, Exception = 3 };

const char* LogTypeName(LogType type);

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message, std::string_view stackTrace = {});
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Every message, as (message, stack trace, type). Raised on the thread that logs;
    // the game logs from the main thread only.
    static inline Event<const std::string&, const std::string&, LogType> OnMessage;

    // The console sink prints messages at or above this level to stderr.
    static void SetConsoleLevel(LogType minimum);
    static void SetConsoleEnabled(bool enabled);

    // `text` as it may go to a terminal: control characters (a newline, an
    // escape code, C1 codes) and bytes that are no UTF-8 written as \n, \t,
    // \xNN or \u00NN, ordinary UTF-8 text as it is, and a text longer than
    // `maxBytes` cut in its middle, saying how much was left out. The console
    // sink prints every message so; anything else that prints outside text
    // (a file's name, a value from the command line) goes through it too.
    static constexpr std::size_t MAX_PRINTED_BYTES = 1000;
    static std::string Printable(std::string_view text, std::size_t maxBytes = MAX_PRINTED_BYTES);

    // Counters, for tests and the summary line.
    static int Count(LogType type);
    static void ResetCounts();
};

}  // namespace wl
