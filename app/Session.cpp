#include "app/Session.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/WallClock.h"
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
#include "game/replay/RunReplay.h"
#include "engine/audio/Audio.h"
#include "kit/analytics/Report.h"
#include "engine/base/WallClock.h"
#include "kit/desktop/CommandRunner.h"
#include "kit/desktop/RecordingCommandRunner.h"
#include "kit/notifications/Notifications.h"
#include "kit/notifications/ReminderNotifier.h"
#include "kit/gameservices/GameServices.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/record/SteppedMixer.h"
#include "platform/record/VideoRecorder.h"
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
// Recordings step the game by exactly one frame of the game's own rate.
constexpr int RECORD_FPS = 30;

struct Totals {
    long frames = 0;
    double milliseconds = 0;
    bool badRequest = false;  // the command line asked for what cannot be done (exit 2)
};

// `--record`: every frame the window shows and the sound mixed for it, into
// the video file; the game steps on its fixed step, so nothing is dropped.
class Recording {
public:
    bool Open(const SessionOptions& options, std::string& error) {
        auto mixer = std::make_unique<SteppedMixer>();
        mixer_ = mixer.get();
        Audio::SetDevice(std::move(mixer));
        const RecordingFormat format{Screen::width(), Screen::height(), RECORD_FPS, SteppedMixer::FREQUENCY};
        recorder_ = VideoRecorder::Open(options.record, format, error);
        path_ = options.record;
        return recorder_ != nullptr;
    }
    // After the frame was drawn, before it is shown.
    bool Capture(SdlPlatform& platform, long framesDone) {
        const int w = Screen::width(), h = Screen::height();
        platform.renderer().ReadScreenInto(w, h, pixels_);
        const std::size_t samples =
            SteppedMixer::SamplesUntil(framesDone, RECORD_FPS) - SteppedMixer::SamplesUntil(framesDone - 1, RECORD_FPS);
        mixer_->Mix(samples, sound_);
        return recorder_->AddFrame(pixels_.data(), w, h) && recorder_->AddSound(sound_.data(), samples);
    }
    bool Finish(std::string& error) {
        if (!recorder_->Finish(error)) return false;
        Log::Info("recording: " + path_ + " (" + std::to_string(recorder_->framesWritten()) + " frames at " +
                  std::to_string(RECORD_FPS) + " fps, " + recorder_->encoderName() + ")");
        return true;
    }
    const std::string& error() const { return recorder_->error(); }

private:
    std::unique_ptr<VideoRecorder> recorder_;
    SteppedMixer* mixer_ = nullptr;  // owned by Audio
    std::vector<std::uint8_t> pixels_;
    std::vector<float> sound_;
    std::string path_;
};

void PrintSummary(const Totals& t) {
    std::fputs(SummaryLine(SummaryCounters(), t.frames, t.milliseconds).c_str(), stdout);
}

GameOptions GameOptionsOf(const SessionOptions& options) {
    GameOptions g;
    g.autoplay = options.autoplay;
    if (options.seed) g.seed = *options.seed;
    g.player = options.player;
    if (options.dev) g.devScenario = options.devScenario;
    g.movie = options.dev && options.movie;
    if (options.noConsent) g.pilotConsent = PilotConsent::AllOff;
    g.intro = !options.headless && !options.skipIntro && g.devScenario.empty() && !g.movie;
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

// The failed save's reason the console was already told at exception level,
// so the session's last word does not print it a second time. Only save
// problems are kept: a long session's other exceptions cost nothing here.
std::string saveProblemLogged;

void NoteException(const std::string& message, const std::string&, LogType type) {
    const std::string& problem = ProgressSaveProblem();
    if (type == LogType::Exception && !problem.empty() && message.find(problem) != std::string::npos)
        saveProblemLogged = problem;
}

// Listens for the length of a session.
struct ExceptionNotes {
    ExceptionNotes() {
        saveProblemLogged.clear();
        Log::OnMessage.Add(&NoteException);
    }
    ~ExceptionNotes() { Log::OnMessage.Remove(&NoteException); }
    ExceptionNotes(const ExceptionNotes&) = delete;
    ExceptionNotes& operator=(const ExceptionNotes&) = delete;
};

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
    const bool recording = !options.record.empty();
    w.fitToScreen = options.screenshot.empty() && !recording;
    w.deviceInput = options.screenshot.empty();
    if (recording) {
        w.stepSeconds = 1.0 / RECORD_FPS;
        w.audio = false;  // the recording mixes the sound itself
        w.pauseOnFocusLoss = false;
    }
    std::string error;
    auto platform = SdlPlatform::Create(w, error);
    if (!platform) {
        // Without a display, headless play is the way on; a window the
        // display refuses is no reason to give up the window.
        const bool noDisplay = error.find("display") != std::string::npos;
        Log::Error("cannot open the game window: " + error +
                   (noDisplay ? ". Run with --headless to play without a window." : ""));
        return false;
    }
    Engine& engine = platform->engine();
    Recording capture;
    bool captured = true;  // every frame so far went into the recording
    if (recording && !capture.Open(options, error)) {
        Log::Error("cannot record: " + error);
        t.badRequest = true;
        return false;
    }
    if (options.demo)
        DemoScene::Build();
    else
        StartGame(GameOptionsOf(options));

    long limit = -1;
    if (options.frames)
        limit = *options.frames;
    else if (recording)
        limit = std::max(1L, std::lround(*options.seconds * RECORD_FPS));
    else if (!options.screenshot.empty() && !options.seconds)
        limit = DEFAULT_SCREENSHOT_FRAMES;

    std::vector<WindowStep> steps;
    if (options.dev)
        for (const std::string& text : options.devWindow)
            if (WindowStep step; ParseWindowStep(text, step)) steps.push_back(step);

    bool ok = true;
    FrameFigures figures;
    const auto start = std::chrono::steady_clock::now();
    while (limit < 0 || t.frames < limit) {
        for (const WindowStep& step : steps) {
            if (step.frame != t.frames) continue;
            if (step.action == WindowStep::Action::Resize)
                platform->RequestWindowSize(step.width, step.height);
            else
                platform->PushKey(step.action == WindowStep::Action::F11 ? SDLK_F11 : SDLK_RETURN,
                                  step.action == WindowStep::Action::F11 ? KMOD_NONE : KMOD_LALT);
        }
        if (options.dev && options.devDrawLast > 0 && limit >= 0)
            platform->SetDrawing(t.frames >= limit - options.devDrawLast);
        if (!platform->PumpEvents()) break;
        if (quitSignal) break;
        const auto frameStart = std::chrono::steady_clock::now();
        engine.Step();
        ++t.frames;
        const bool last =
            (limit >= 0 && t.frames == limit) || (!recording && options.seconds && Time::time >= *options.seconds);
        if (recording && !capture.Capture(*platform, t.frames)) {
            Log::Error("recording: " + capture.error());
            ok = captured = false;
            break;
        }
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
    // A quit or a failed screenshot still completes what was recorded.
    if (recording && captured && !capture.Finish(error)) {
        Log::Error("recording: " + error);
        ok = false;
    }
    t.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Frames that drew nothing tell nothing about what drawing costs.
    if (options.dev && !figures.frameMs.empty() && options.devDrawLast <= 0) {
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

// The game's own command for programs that start it later (the reminder's
// timer): this program, and the data folder when one was named.
std::vector<std::string> GameCommand(const SessionOptions& options) {
    std::vector<std::string> command{desktop::SelfExecutable()};
    if (!options.dataDir.empty()) {
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::absolute(options.dataDir, ec);
        command.push_back("--data-dir");
        command.push_back(ec ? options.dataDir : dir.lexically_normal().string());
    }
    return command;
}

notifications::Opened OpenedOf(const SessionOptions& options) {
    notifications::Opened opened;
    opened.kind = options.openNotification == "remote" ? notifications::OpenedKind::Remote
                                                       : notifications::OpenedKind::Local;
    opened.foreground = options.notificationForeground;
    for (const std::string& pair : options.notificationData) {
        const auto eq = pair.find('=');
        opened.data[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    return opened;
}

// `--show-reminder`: no engine and no lock on the data folder, so it runs
// beside an open game.
int RunReminderNotifier(const SessionOptions& options) {
    std::vector<std::string> game = GameCommand(options);
    std::shared_ptr<desktop::CommandRunner> runner;
    const char* pretend = std::getenv(notifications::Notifications::SERVICE_MANAGER_DIR_VARIABLE);
    if (pretend && pretend[0])
        runner = std::make_shared<desktop::RecordingCommandRunner>(std::filesystem::path(pretend) / "commands.log");
    else
        runner = std::make_shared<desktop::SystemCommandRunner>();
    std::string message;
    const auto outcome = notifications::ReminderNotifier::ShowIfDue(notifications::Notifications::SchedulePath(),
                                                                    WallClock::Now(), game, *runner, &message);
    if (outcome == notifications::ReminderNotifier::Outcome::Failed) {
        Log::Error("reminder: " + message);
        return 1;
    }
    Log::Info("reminder: " + message);
    return 0;
}

}  // namespace

std::string CheckNotificationOptions(const SessionOptions& options) {
    if (options.openNotification.empty()) {
        if (!options.notificationData.empty()) return "--notification-data needs --open-notification remote";
        if (options.notificationForeground) return "--notification-foreground needs --open-notification";
        return {};
    }
    if (options.showReminder) return "--show-reminder opens no notification; leave out --open-notification";
    if (options.openNotification == "local" && !options.notificationData.empty())
        return "--notification-data is for remote notifications; a local one carries no data";
    std::vector<std::string> keys;
    for (const std::string& pair : options.notificationData) {
        const std::string key = pair.substr(0, pair.find('='));
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            return "--notification-data names \"" + key + "\" twice";
        keys.push_back(key);
    }
    return {};
}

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

bool ParseWindowStep(const std::string& text, WindowStep& step) {
    static const std::regex form(R"((\d{1,7}):(.+))");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return false;
    WindowStep s;
    s.frame = std::stol(m[1]);
    const std::string action = m[2];
    if (action == "f11")
        s.action = WindowStep::Action::F11;
    else if (action == "alt+enter")
        s.action = WindowStep::Action::AltEnter;
    else if (!ParseWindowSize(action, s.width, s.height))
        return false;
    step = s;
    return true;
}

int RunSession(const SessionOptions& options) {
    Statics::ResetAll();
    // A player sees what needs their attention; --verbose (and a developer's
    // --dev, whose figures are information) tells the rest.
    Log::SetConsoleLevel(options.verbose || options.dev ? LogType::Info : LogType::Warning);
    const ExceptionNotes notes;
    if (!options.dataDir.empty()) Application::SetDataDir(options.dataDir);
    if (options.analyticsReportDays) {
        const auto folder = Application::persistentDataPath() / "analytics";
        const analytics::Summary summary = analytics::Report::Summarise(folder, *options.analyticsReportDays, WallClock::Now());
        for (const std::string& problem : summary.problems)
            std::fprintf(stderr, "wakeline: %s\n", Log::Printable(problem).c_str());
        std::fputs(analytics::Report::Format(summary, folder).c_str(), stdout);
        return 0;
    }
    if (options.showReminder) return RunReminderNotifier(options);
    // Two games on one folder would save over each other's progress.
    const DataFolderLock lock(Application::persistentDataPath());
    if (lock.heldByAnother() && !options.openNotification.empty()) {
        // A notification opened while the game is open goes to that game.
        std::string error;
        if (!notifications::Notifications::HandOver(OpenedOf(options), &error)) {
            std::fprintf(stderr, "wakeline: the notification could not be handed to the open game: %s\n", error.c_str());
            return 1;
        }
        Log::Info("The game is already open on " + Application::persistentDataPath().string() +
                  "; the notification was handed to it");
        return 0;
    }
    if (lock.heldByAnother()) {
        std::fprintf(stderr, "wakeline: another Wakeline game is already using %s; close it first, or give this one a "
                     "folder of its own with --data-dir\n", Application::persistentDataPath().c_str());
        std::fflush(stderr);
        // Started from the desktop, nobody reads the console: a window says it too.
        if (!options.headless)
            SdlPlatform::ShowError("Wakeline is already open",
                                   "Wakeline is already running, and two games on one player's progress would save "
                                   "over each other.\n\nSwitch to the open game, or close it and start again.\n\n(Its "
                                   "data folder: " + Application::persistentDataPath().string() + ")");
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

    if (!options.record.empty()) {
        std::string error;
        if (!VideoRecorder::Supports(options.record, error)) {
            std::fprintf(stderr, "wakeline: %s\n", Log::Printable(error).c_str());
            return 2;
        }
    }
    // Bad tuning or catalog data stops the game before it starts, naming every problem.
    const std::vector<std::string> problems = RegisterGame(GameOptionsOf(seeded));
    if (!problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "wakeline: %s\n", Log::Printable(p).c_str());
        // A program copied away from its data is told where it looked.
        if (!std::filesystem::is_directory(Application::dataPath()))
            std::fprintf(stderr,
                         "wakeline: the game's data is not in %s: install the game (cmake --install), or name the "
                         "folder with WAKELINE_ASSETS\n",
                         Application::dataPath().c_str());
        return 1;
    }

    std::vector<std::string> notifier = GameCommand(options);
    notifier.push_back("--show-reminder");
    notifications::Notifications::notifierCommand = notifier;
    if (!options.openNotification.empty()) notifications::Notifications::Deliver(OpenedOf(options));

    Totals totals;
    bool ok = true;
    if (options.headless) {
        gameservices::GameServices::WaitForJobsEachFrame(true);
        totals = RunHeadless(seeded);
    } else {
        // The tally's "Watch" opens the run just played in a window of its own.
        RunReplay::watchKept = [](const std::filesystem::path& record) {
            std::string problem;
            const bool started = desktop::SystemCommandRunner().Start(
                {desktop::SelfExecutable(), "--replay", record.string()}, &problem);
            if (!started) Log::Warning("the run cannot be watched: " + problem);
            return started;
        };
        ok = RunWindowed(seeded, totals);
    }
    if (totals.badRequest) return 2;
    if (!ok && totals.frames == 0) return 1;
    // The reports and uploads still on the way are stored before the game goes.
    gameservices::GameServices::Flush();

    const bool settingsSaved = Prefs::Save();
    if (options.summary) PrintSummary(totals);
    // The last word of a session that lost progress says so, and its status
    // tells a script: a game that could not save is no clean exit.
    const std::string& unsaved = ProgressSaveProblem();
    if (!unsaved.empty())
        Log::Error(unsaved == saveProblemLogged ? std::string("progress could not be saved (the reason is above)")
                                          : "progress could not be saved: " + unsaved);
    if (!settingsSaved) Log::Error("settings could not be saved to " + Prefs::FilePath().string());
    return settingsSaved && unsaved.empty() && ok ? 0 : 1;
}

}  // namespace wl
