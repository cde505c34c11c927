// `wakeline --record` as a script runs it under a virtual display: a movie
// session's file holds exactly the frames of its length at the window's
// size with the game's own sound, the same sound for the same seed, and a
// request that cannot be recorded stops before the game starts.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "tests/platform/record/FrameReader.h"
#include "tests/platform/record/Probe.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextScan.h"

namespace wl {
namespace {

bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

test::GameRun Record(const std::string& file, const std::string& length, const test::TempFolder& data) {
    return test::RunGame(WAKELINE_BINARY, "--dev --movie --seed 3 --window 360x640 --record '" + file + "' " + length +
                                              " --data-dir " + data.path().string());
}

// The loudest sample of the file's sound, in dB of full scale (-200 for none).
double LoudestDb(const std::string& file) {
    const test::GameRun r = test::RunGame("ffmpeg", "-hide_banner -nostats -i '" + file + "' -vn -af volumedetect -f null -");
    const std::size_t at = r.out.find("max_volume: ");
    if (at == std::string::npos) return -200;
    const std::size_t from = at + 12, end = r.out.find(" dB", from);
    const std::string level = r.out.substr(from, end == std::string::npos ? 0 : end - from);
    if (level.empty() || level == "-inf" || level.find_first_not_of("-0123456789.") != std::string::npos) return -200;
    return std::stod(level);
}

// A digest of the decoded sound samples.
std::string SoundDigest(const std::string& file) {
    return test::RunGame("ffmpeg", "-v error -i '" + file + "' -vn -map 0:a -f md5 -").out;
}

TEST(RecordCommandLine, AMovieSessionWritesEveryFrameOfItsLengthAtTheWindowsSizeWithTheGamesSound) {
    if (!HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    if (!test::HasFfprobe()) GTEST_SKIP() << "ffprobe (Debian's ffmpeg) is not installed; scripts/setup installs it";
    test::TempFolder data;
    const std::string file = (data.path() / "run.mp4").string();
    const test::GameRun r = Record(file, "--seconds 2", data);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("recording: " + file + " (60 frames at 30 fps"), std::string::npos) << r.out;
    const test::ProbedVideo v = test::Probe(file);
    ASSERT_TRUE(v.read) << v.output;
    EXPECT_EQ(v.videoCodec, "h264");
    EXPECT_EQ(v.width, 360);
    EXPECT_EQ(v.height, 640);
    EXPECT_EQ(v.frames, 60);
    EXPECT_NEAR(v.videoSeconds, 2.0, 0.01);
    EXPECT_EQ(v.audioCodec, "aac");
    EXPECT_NEAR(v.audioSeconds, 2.0, 0.05);
    EXPECT_GT(LoudestDb(file), -40) << "the music and the sounds are on the track";
    // Upright: two seconds in, the menu's light Upgrades bar is along the
    // bottom, and the sea where it would be upside down.
    const test::VideoFrame last = test::ReadVideoFrame(file, 59);
    ASSERT_FALSE(last.empty()) << last.error;
    const auto bar = last.MeanOf(0.2, 0.93, 0.75, 0.96), mirrored = last.MeanOf(0.2, 0.04, 0.75, 0.07);
    EXPECT_GT(bar.r, 160) << bar.g << " " << bar.b;
    EXPECT_LT(mirrored.r, bar.r - 60) << mirrored.g << " " << mirrored.b;

    // Stepped frames: the same seed mixes the same sound, however the frames were paced.
    test::TempFolder again;
    const std::string second = (again.path() / "run.webm").string();
    const test::GameRun r2 = Record(second, "--frames 60", again);
    ASSERT_EQ(r2.status, 0) << r2.out;
    const test::ProbedVideo w = test::Probe(second);
    EXPECT_EQ(w.videoCodec, "vp9");
    EXPECT_EQ(w.frames, 60);
    EXPECT_EQ(w.audioCodec, "opus");
    test::TempFolder third;
    const std::string repeat = (third.path() / "run.mp4").string();
    ASSERT_EQ(Record(repeat, "--frames 60", third).status, 0);
    EXPECT_EQ(SoundDigest(file), SoundDigest(repeat));
}

// A recording stopped by a quit signal keeps every frame made until then, as a complete file.
TEST(RecordCommandLine, AQuitSignalCompletesTheRecordingSoFar) {
    if (!HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
    if (!test::HasFfprobe()) GTEST_SKIP() << "ffprobe (Debian's ffmpeg) is not installed";
    test::TempFolder data;
    const std::string file = (data.path() / "cut.mp4").string();
    test::ChildProcess game = test::ChildProcess::Start(
        WAKELINE_BINARY, {"--window", "240x320", "--record", file, "--frames", "1000000", "--verbose", "--data-dir",
                          data.path().string()});
    ASSERT_TRUE(game.started());
    // The sponsor cards' start-up line comes from the game scene: frames are being recorded.
    game.ReadUntil("Adapter");
    game.Signal(SIGTERM);
    const int status = game.Finish();
    const std::string& printed = game.printed();
    EXPECT_TRUE(test::ChildProcess::ExitedWith(status, 0)) << printed;
    // The line "recording: …cut.mp4 (N frames…)".
    std::optional<std::string> frames;
    for (const std::string& line : test::Lines(printed))
        if (const std::size_t at = line.find("recording: "); at != std::string::npos && !frames)
            if (const auto n = test::DigitsAfter(std::string_view(line).substr(at), "cut.mp4 (");
                n && line.find("cut.mp4 (" + *n + " frames", at) != std::string::npos)
                frames = n;
    ASSERT_TRUE(frames) << printed;
    const test::ProbedVideo v = test::Probe(file);
    ASSERT_TRUE(v.read) << v.output;
    EXPECT_GT(v.frames, 0);
    EXPECT_EQ(v.frames, std::stol(*frames));
    EXPECT_EQ(v.audioCodec, "aac");
}

TEST(RecordCommandLine, WhatCannotBeRecordedStopsBeforeTheGameWithStatusTwo) {
    test::TempFolder data;
    struct Case {
        std::string args;
        const char* says;
        bool needsWindow;
    };
    const std::string dir = data.path().string();
    for (const Case& c : {Case{"--record " + dir + "/run.avi --seconds 1", ".mp4 (H.264) or .webm (VP9)", false},
                          Case{"--record " + dir + "/run.mp4", "--record needs a length", false},
                          Case{"--headless --record " + dir + "/run.mp4 --seconds 1", "needs a window", false},
                          Case{"--record " + dir + "/no/such/folder/run.mp4 --seconds 1", "cannot open", true}}) {
        if (c.needsWindow && !HasDisplay()) continue;
        const test::GameRun r = test::RunGame(WAKELINE_BINARY, c.args + " --data-dir " + dir);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("summary:"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(data.path() / "run.avi"));
}

}  // namespace
}  // namespace wl
