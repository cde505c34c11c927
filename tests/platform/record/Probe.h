#pragma once
// What ffprobe (Debian's ffmpeg package) reads in a video file: its streams'
// codecs, the pictures' size and count, and the durations.
#include <filesystem>
#include <string>

namespace wl::test {

struct ProbedVideo {
    bool read = false;  // ffprobe ran and found a video stream
    std::string videoCodec;
    int width = 0;
    int height = 0;
    long frames = 0;
    double videoSeconds = 0;
    std::string audioCodec;  // empty without a sound stream
    double audioSeconds = 0;
    double fileSeconds = 0;  // the container's own length
    std::string output;  // what ffprobe printed, for failure messages
};

bool HasFfprobe();
ProbedVideo Probe(const std::filesystem::path& file);

}  // namespace wl::test
