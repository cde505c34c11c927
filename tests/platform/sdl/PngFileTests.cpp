#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/storage/AtomicFile.h"
#include "platform/sdl/PngFile.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

// A screenshot goes through the same disk calls as a save: a failing disk
// leaves the earlier picture whole and no half-written one beside it.
TEST(PngFile, AFailingDiskKeepsTheEarlierPictureAndLeavesNoTemporary) {
    Statics::ResetAll();
    TempFolder temp;
    const std::vector<std::uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const std::vector<std::uint8_t> blue = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    SaveUnderTest s;
    s.file = temp.path() / "shots" / "last.png";
    s.writePrevious = [&] {
        std::string error;
        ASSERT_TRUE(PngFile::Write(s.file, 2, 2, red, error)) << error;
    };
    s.save = [&] {
        std::string error;
        const bool written = PngFile::Write(s.file, 2, 2, blue, error);
        EXPECT_EQ(error.empty(), written) << "a failure says why";
        return written;
    };
    s.loadable = [](const std::string& bytes) { return bytes.rfind("\x89PNG", 0) == 0; };
    std::size_t calls = 0;
    const int runs = WalkSave(s, &calls);
    EXPECT_EQ(calls, 7u);
    EXPECT_EQ(runs, 42);
    Statics::ResetAll();
}

}  // namespace
}  // namespace wl::test
