/*
 * Sends the four severity helpers through one Write, which counts the message, prints it to stderr
 * if the console filter lets it pass, and then raises OnMessage. The console level and switch
 * affect printing only, so counters and subscribers still get the messages they hide.
 */
#include "engine/base/Log.h"

#include <array>
#include <cstdio>
#include <mutex>

namespace wl {
namespace {
std::mutex consoleMutex;
LogType consoleLevel = LogType::Info;
bool consoleEnabled = true;
// Indexed by the numeric value of LogType, so a new level needs a longer array.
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

void Log::Info(std::string_view m) { Write(LogType::Info, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Exception(std::string_view m, std::string_view st) { Write(LogType::Exception, m, st); }

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    ++counts[static_cast<int>(type)];
    if (consoleEnabled && type >= consoleLevel) {
        std::lock_guard lock(consoleMutex);
        // A string_view need not end in a null, so its length goes in as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
        if (!stackTrace.empty())
            std::fprintf(stderr, "%.*s\n", static_cast<int>(stackTrace.size()), stackTrace.data());
    }
    // The two strings are built only when someone listens.
    if (OnMessage.HasSubscribers()) OnMessage.Raise(std::string(message), std::string(stackTrace), type);
}

void Log::SetConsoleLevel(LogType minimum) { consoleLevel = minimum; }
void Log::SetConsoleEnabled(bool enabled) { consoleEnabled = enabled; }
int Log::Count(LogType type) { return counts[static_cast<int>(type)]; }
void Log::ResetCounts() { counts = {}; }

}  // namespace wl
