#pragma once
// The game's log: four levels, a console sink and a message event that the
// in-game log capture listens to.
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

    // Counters, for tests and the summary line.
    static int Count(LogType type);
    static void ResetCounts();
};

}  // namespace wl
