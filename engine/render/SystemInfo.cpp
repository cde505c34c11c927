/*
 * Answers questions about the device from system files, uname or the browser. Each answer is
 * worked out on the first call and kept in a function-local static, which a reset does not clear;
 * only the memory override is reset.
 */
#include "engine/render/SystemInfo.h"

#include <sys/utsname.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

namespace wl {

namespace {

int ReadMemTotalMegabytes() {
#ifdef __EMSCRIPTEN__
    // What the browser tells of the device (navigator.deviceMemory, in GiB,
    // rounded and capped by the browser); 0 where it tells nothing.
    return EM_ASM_INT({
        const gib = typeof navigator !== 'undefined' && navigator.deviceMemory ? navigator.deviceMemory : 0;
        return Math.round(gib * 1024);
    });
#else
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    std::string unit;
    // Reads name, number and unit as a triple, which relies on the lines up to MemTotal having all
    // three; Linux puts MemTotal first. The figure is in kB, so 8388608 gives 8192.
    while (in >> key >> kilobytes >> unit)
        if (key == "MemTotal:") return static_cast<int>(kilobytes / 1024);
    return 0;
#endif
}

// A file that cannot be opened gives an empty string, which deviceModel() takes as the cue to try
// its next source.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // Device-tree strings end in a NUL.
    std::erase(line, '\0');
    return line;
}

struct utsname Uname() {
    // Zeroed first, so the fields read as empty strings if uname fails.
    struct utsname u {};
    uname(&u);
    return u;
}

}  // namespace

void SystemInfo::ResetStatics() { memoryOverride_ = -1; }

int SystemInfo::systemMemorySize() {
    // Checked ahead of the cached value, so an override works even after the real size was read,
    // and 0 counts as an override.
    if (memoryOverride_ >= 0) return memoryOverride_;
    static const int total = ReadMemTotalMegabytes();
    return total;
}

const std::string& SystemInfo::deviceModel() {
    static const std::string model = [] {
        // The first path is the DMI product name, usual on PCs; the second is the device tree,
        // common on ARM boards. The machine architecture is the last resort.
        for (const char* path : {"/sys/devices/virtual/dmi/id/product_name", "/proc/device-tree/model"}) {
            std::string s = ReadFirstLine(path);
            if (!s.empty()) return s;
        }
        return std::string(Uname().machine);
    }();
    return model;
}

const std::string& SystemInfo::operatingSystem() {
    static const std::string os = [] {
        const struct utsname u = Uname();
        return std::string(u.sysname) + " " + u.release;
    }();
    return os;
}

int SystemInfo::processorCount() {
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one.
    static const int n = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return n;
}

}  // namespace wl
