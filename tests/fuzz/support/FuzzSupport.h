#pragma once
// What the fuzz targets share: a check that stops the run as a finding, a
// scratch folder for the decoders that read files, and the shipped catalog.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "kit/economy/Catalog.h"

// A broken promise of the decoder: libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace wl::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The game logs every damaged file it meets; a fuzzer meets millions.
inline void QuietLog() {
    Log::SetConsoleEnabled(false);
}

// One folder per fuzzing process, emptied before each input and removed at
// exit. Under $WAKELINE_FUZZ_TMP (scripts/fuzz sets it), else /dev/shm, so the
// file decoders run at memory speed.
class ScratchFolder {
public:
    static const std::filesystem::path& Path() {
        static ScratchFolder folder;
        return folder.path_;
    }

    static void Empty() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(Path(), ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

    static std::vector<std::string> Entries() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(Path(), ec))
            names.push_back(entry.path().filename().string());
        return names;
    }

    static void Write(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        FUZZ_CHECK(out.good());
    }

private:
    ScratchFolder() {
        std::string base;
        if (const char* env = std::getenv("WAKELINE_FUZZ_TMP"); env && *env)
            base = env;
        else if (access("/dev/shm", W_OK) == 0)
            base = "/dev/shm";
        else
            base = std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/wakeline-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    std::filesystem::path path_;
};

// assets/catalog.json, as the game loads it.
inline std::shared_ptr<const economy::Catalog> ShippedCatalog() {
    static const std::shared_ptr<const economy::Catalog> catalog = [] {
        std::vector<std::string> problems;
        auto loaded = economy::Catalog::LoadFile(WAKELINE_SOURCE_DIR "/assets/catalog.json", &problems);
        if (!loaded) {
            std::fprintf(stderr, "fuzz: the shipped catalog does not load: %s\n",
                         problems.empty() ? "?" : problems.front().c_str());
            std::abort();
        }
        return std::make_shared<const economy::Catalog>(std::move(*loaded));
    }();
    return catalog;
}

}  // namespace wl::fuzz
