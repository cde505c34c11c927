#include "app/Session.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Prefs.h"
#include "game/DevScenarios.h"
#include "game/GameApp.h"
#include "kit/gameservices/GameServices.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/DemoScene.h"
#include "platform/sdl/SdlPlatform.h"

namespace wl {
namespace {
// Simulated game time of a headless session that names no length.
constexpr double DEFAULT_HEADLESS_SECONDS = 60.0;
constexpr double HEADLESS_STEP = 1.0 / 60.0;
// Frames a screenshot run draws when it names no length, so particles and
// the wake have filled in.
constexpr long DEFAULT_SCREENSHOT_FRAMES = 60;

struct Totals {
    long frames = 0;
    double milliseconds = 0;
};

void PrintSummary(const Totals& t) {
    const RunTotals& r = SummaryCounters();
    std::printf(
        "summary: runs=%lld continues=%lld gameovers=%lld meters=%lld score=%lld coins=%lld frames=%ld ms_per_frame=%.1f\n",
        static_cast<long long>(r.runs), static_cast<long long>(r.continues), static_cast<long long>(r.gameovers),
        static_cast<long long>(r.meters), static_cast<long long>(r.bestScore), static_cast<long long>(r.coins),
        t.frames, t.frames > 0 ? t.milliseconds / double(t.frames) : 0.0);
}

GameOptions GameOptionsOf(const SessionOptions& options) {
    GameOptions g;
    g.autoplay = options.autoplay;
    if (options.seed) g.seed = *options.seed;
    g.player = options.player;
    if (options.dev) g.devScenario = options.devScenario;
    return g;
}

// A seed from the system's entropy, or from the clock and the process id
// where the system has none to give.
std::uint32_t SystemSeed() {
    try {
        return std::random_device{}();
    } catch (const std::exception&) {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        return static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(getpid());
    }
}

// Seconds since the process started, from the kernel's record of its start.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // starttime is field 22; the text after ')' begins at field 3.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    long long ticks = 0;
    if (!(fields >> ticks)) return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// `--dev` in a window: what frames cost, for tuning the renderer.
struct FrameFigures {
    std::vector<double> frameMs;  // work per frame, the pacing wait left out
    double firstFrameSeconds = -1;

    static double Percentile(std::vector<double> v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
    }
};

// Runs `frames` more frames with only the cameras left active: the cost of a
// frame that clears the screen and draws nothing.
std::vector<double> ClearOnlyFrames(SdlPlatform& platform, long frames) {
    Engine& engine = platform.engine();
    for (const auto& o : engine.objects())
        if (!o->transform().parent() && !o->GetComponent<Camera>()) o->SetActive(false);
    std::vector<double> ms;
    for (long i = 0; i < frames && platform.PumpEvents(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        engine.Step();
        platform.Present();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() -
                     platform.pacingWait() * 1000.0);
    }
    return ms;
}

// A terminal's Ctrl-C, a logout's SIGTERM or a closed terminal end the game
// the way closing its window does, so it saves on the way out. A second
// signal ends it at once.
volatile std::sig_atomic_t quitSignal = 0;

extern "C" void OnQuitSignal(int signal) {
    quitSignal = 1;
    std::signal(signal, SIG_DFL);
}

void CatchQuitSignals() {
    quitSignal = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnQuitSignal);
}

// Resident memory in KiB, from the kernel's page counts; -1 where unknown.
long ResidentKib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = -1;
    if (!(statm >> pages >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Totals RunHeadless(const SessionOptions& options) {
    HeadlessPlatform platform(HEADLESS_STEP);
    Engine& engine = platform.engine();
    StartGame(GameOptionsOf(options));
    Totals t;
    if (options.frames)
        t.frames = *options.frames;
    else
        t.frames = std::lround((options.seconds ? *options.seconds : DEFAULT_HEADLESS_SECONDS) / HEADLESS_STEP);

    const long sampleEvery =
        options.memorySampleSeconds > 0 ? std::max(1L, std::lround(options.memorySampleSeconds / HEADLESS_STEP)) : 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < t.frames; ++i) {
        if (quitSignal) {
            t.frames = i;
            break;
        }
        engine.Step();
        if (sampleEvery > 0 && (i + 1) % sampleEvery == 0) {
            // Whole lines, so the log lines on stderr never land inside one.
            std::printf("memory: seconds=%.0f rss_kib=%ld\n", Time::time, ResidentKib());
            std::fflush(stdout);
        }
    }
    t.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    engine.ApplicationQuit();
    return t;
}

// False when the window could not be opened or the screenshot not written.
bool RunWindowed(const SessionOptions& options, Totals& t) {
    SdlWindowOptions w;
    if (!options.window.empty()) ParseWindowSize(options.window, w.width, w.height);
    w.fullscreen = options.fullscreen;
    w.touch = options.touch;
    w.pauseOnFocusLoss = options.screenshot.empty();
    w.fixedStep = !options.screenshot.empty();
    std::string error;
    auto platform = SdlPlatform::Create(w, error);
    if (!platform) {
        Log::Error("cannot open the game window: " + error + ". Run with --headless to play without a window.");
        return false;
    }
    Engine& engine = platform->engine();
    if (options.demo)
        DemoScene::Build();
    else
        StartGame(GameOptionsOf(options));

    long limit = -1;
    if (options.frames)
        limit = *options.frames;
    else if (!options.screenshot.empty() && !options.seconds)
        limit = DEFAULT_SCREENSHOT_FRAMES;

    bool ok = true;
    FrameFigures figures;
    const auto start = std::chrono::steady_clock::now();
    while (limit < 0 || t.frames < limit) {
        if (!platform->PumpEvents()) break;
        if (quitSignal) break;
        const auto frameStart = std::chrono::steady_clock::now();
        engine.Step();
        ++t.frames;
        const bool last = (limit >= 0 && t.frames == limit) || (options.seconds && Time::time >= *options.seconds);
        if (last && !options.screenshot.empty()) {
            ok = platform->SaveScreenshot(options.screenshot, error);
            if (ok)
                Log::Info("screenshot: " + options.screenshot);
            else
                Log::Error("screenshot: " + error);
        }
        platform->Present();
        // A scenario's figures are those of its screen, not of the way there.
        const bool counted = options.devScenario.empty() || DevScenarios::screenShown;
        if (options.dev && figures.firstFrameSeconds < 0) figures.firstFrameSeconds = SecondsSinceProcessStart();
        if (options.dev && counted) {
            figures.frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count() -
                platform->pacingWait() * 1000.0);
        }
        if (last) break;
    }
    t.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (options.dev && !figures.frameMs.empty()) {
        const GlFrameStats stats = platform->renderer().lastFrame();
        const std::vector<double> clear = ClearOnlyFrames(*platform, static_cast<long>(figures.frameMs.size()));
        const double median = FrameFigures::Percentile(figures.frameMs, 0.5);
        const double clearMedian = FrameFigures::Percentile(clear, 0.5);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        char line[400];
        std::snprintf(line, sizeof line,
                      "figures: %dx%d frames=%zu median_ms=%.1f p95_ms=%.1f clear_median_ms=%.1f ratio=%.1f "
                      "draw_calls=%d interface_draw_calls=%d first_frame_s=%.2f peak_rss_mb=%.0f",
                      Screen::width(), Screen::height(), figures.frameMs.size(), median,
                      FrameFigures::Percentile(figures.frameMs, 0.95), clearMedian,
                      clearMedian > 0 ? median / clearMedian : 0.0, stats.drawCalls, stats.interfaceDrawCalls,
                      figures.firstFrameSeconds, static_cast<double>(usage.ru_maxrss) / 1024.0);
        Log::Info(line);
    }
    engine.ApplicationQuit();
    return ok;
}

}  // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    static const std::regex size(R"((\d{1,5})[xX](\d{1,5}))");
    std::smatch m;
    if (!std::regex_match(text, m, size)) return false;
    const int w = std::stoi(m[1]), h = std::stoi(m[2]);
    if (w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

int RunSession(const SessionOptions& options) {
    Statics::ResetAll();
    if (!options.dataDir.empty()) Application::SetDataDir(options.dataDir);
    // Two games on one folder would save over each other's progress.
    const DataFolderLock lock(Application::persistentDataPath());
    if (lock.heldByAnother()) {
        std::fprintf(stderr, "wakeline: another Wakeline game is already using %s; close it first, or give this one a "
                     "folder of its own with --data-dir\n", Application::persistentDataPath().c_str());
        return 1;
    }
    if (!lock.held()) Log::Warning(lock.problem() + "; a second game on the same folder would not be noticed");
    CatchQuitSignals();
    if (options.offline) Application::internetReachable = false;
    Application::isDevelopmentBuild = options.dev;
    if (options.touch) Application::isMobilePlatform = true;
    // Each session plays its own game unless told which; the seed is logged so
    // any session can be played again.
    SessionOptions seeded = options;
    seeded.seed = options.seed ? *options.seed : SystemSeed();
    Random::InitState(*seeded.seed);
    Log::Info("seed: " + std::to_string(*seeded.seed) + " (play this session again with --seed " +
              std::to_string(*seeded.seed) + ")");
    Prefs::Load();
    if (!options.cloudDir.empty()) gameservices::GameServices::SetCloudFolderOverride(options.cloudDir);

    // Bad tuning or catalog data stops the game before it starts, naming every problem.
    const std::vector<std::string> problems = RegisterGame(GameOptionsOf(seeded));
    if (!problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "wakeline: %s\n", p.c_str());
        return 1;
    }

    Totals totals;
    bool ok = true;
    if (options.headless)
        totals = RunHeadless(seeded);
    else
        ok = RunWindowed(seeded, totals);
    if (!ok && totals.frames == 0) return 1;
    // The reports and uploads still on the way are stored before the game goes.
    gameservices::GameServices::Flush();

    const bool settingsSaved = Prefs::Save();
    if (options.summary) PrintSummary(totals);
    // The last word of a session that lost progress says so, and its status
    // tells a script: a game that could not save is no clean exit.
    const std::string& unsaved = ProgressSaveProblem();
    if (!unsaved.empty()) Log::Error("progress could not be saved: " + unsaved);
    if (!settingsSaved) Log::Error("settings could not be saved to " + Prefs::FilePath().string());
    return settingsSaved && unsaved.empty() && ok ? 0 : 1;
}

}  // namespace wl
