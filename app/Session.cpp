#include "app/Session.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "platform/headless/HeadlessPlatform.h"

namespace wl {
namespace {
// Simulated game time of a headless session that names no length.
constexpr double DEFAULT_HEADLESS_SECONDS = 60.0;
constexpr double HEADLESS_STEP = 1.0 / 60.0;
}  // namespace

int RunSession(const SessionOptions& options) {
    Statics::ResetAll();
    if (!options.dataDir.empty()) Application::SetDataDir(options.dataDir);
    if (options.offline) Application::internetReachable = false;
    Application::isDevelopmentBuild = options.dev;
    if (options.seed) Random::InitState(*options.seed);
    Prefs::Load();

    if (!options.headless)
        Log::Info("This build has no window yet; running headless. Use --headless to silence this note.");

    HeadlessPlatform platform(HEADLESS_STEP);
    Engine& engine = platform.engine();

    long frames = 0;
    if (options.frames)
        frames = *options.frames;
    else
        frames = std::lround((options.seconds ? *options.seconds : DEFAULT_HEADLESS_SECONDS) / HEADLESS_STEP);

    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) engine.Step();
    const auto end = std::chrono::steady_clock::now();

    engine.ApplicationQuit();
    const bool saved = Prefs::Save();

    if (options.summary) {
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        std::printf("summary: runs=%d continues=%d gameovers=%d meters=%d score=%d coins=%d frames=%ld ms_per_frame=%.1f\n",
                    0, 0, 0, 0, 0, 0, frames, frames > 0 ? ms / double(frames) : 0.0);
    }
    return saved ? 0 : 1;
}

}  // namespace wl
