// Entry point of every test binary: quiet console, fresh class-wide state.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wl::Log::SetConsoleLevel(wl::LogType::Error);
    wl::Statics::ResetAll();
    return RUN_ALL_TESTS();
}
