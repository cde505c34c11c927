#include "tests/support/HeadlessGame.h"

#include <cmath>
#include <string>

#include "engine/base/Statics.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"

namespace wl::test {

HeadlessGame::HeadlessGame() {
    Statics::ResetAll();
    Application::SetDataDir(data_.path());
    // A returning player's consent, so the shipped scenes start without the
    // first launch's consent dialog and record nothing: see tests/support/Consent.h.
    Prefs::SetString(CONSENT_KEY, RETURNING_PLAYER_CONSENT);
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
