#pragma once
// What the device offers, for picking a default quality level. Values are
// read once from the system and cached; tests override the memory size.
#include <string>

#include "engine/base/Statics.h"

namespace wl {

class SystemInfo {
public:
    // Megabytes of RAM (MemTotal in /proc/meminfo); 0 when unreadable.
    static int systemMemorySize();
    // A negative value removes the override.
    static void SetSystemMemorySizeOverride(int megabytes) { memoryOverride_ = megabytes; }

    // The machine's product name when the system reports one, else its architecture.
    static const std::string& deviceModel();
    static const std::string& operatingSystem();
    static int processorCount();

    WL_STATICS_RESET(SystemInfo);

private:
    static inline int memoryOverride_ = -1;
};

}  // namespace wl
