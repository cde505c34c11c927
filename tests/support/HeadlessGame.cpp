#include "tests/support/HeadlessGame.h"

#include <atomic>
#include <cmath>
#include <string>
#include <unistd.h>

#include "engine/base/Statics.h"
#include "engine/storage/Application.h"

namespace wl::test {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("wakeline-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

HeadlessGame::HeadlessGame() {
    Statics::ResetAll();
    Application::SetDataDir(data_.path());
    platform_ = std::make_unique<HeadlessPlatform>();
}

HeadlessGame::~HeadlessGame() {
    platform_.reset();
    Statics::ResetAll();
}

void HeadlessGame::StepFrames(int n) {
    for (int i = 0; i < n; ++i) platform_->engine().Step();
}

void HeadlessGame::StepSeconds(float seconds) {
    StepFrames(static_cast<int>(std::ceil(seconds / step() - 1e-4f)));
}

}  // namespace wl::test
