#pragma once
// Writes a video file from the window's frames and a sound track: H.264 with
// AAC sound in an .mp4, VP9 with Opus sound in a .webm, chosen by the file's
// extension. Frames come at a fixed rate, each stamped with its number, so
// the file holds exactly the frames it was given. The file is written under
// a temporary name beside the target and takes its name only once it is
// complete, so a recording cut short never leaves a torn video in its place.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace wl {

struct RecordingFormat {
    int width = 0;   // even sizes; an odd one loses its last column or row
    int height = 0;
    int fps = 30;
    int sampleRate = 44100;  // of the sound handed in, interleaved stereo floats
};

class VideoRecorder {
public:
    // The container and encoders for `file`'s extension are there; false
    // with the reason otherwise (an unknown extension, an FFmpeg without the encoder).
    static bool Supports(const std::filesystem::path& file, std::string& error);
    // Null with the reason when the file cannot be written or an encoder does not open.
    static std::unique_ptr<VideoRecorder> Open(const std::filesystem::path& file, const RecordingFormat& format,
                                               std::string& error);
    ~VideoRecorder();
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;

    // One frame of RGBA pixels, rows bottom to top (as GL reads them), of
    // any size (scaled to the recording's). False once encoding failed.
    bool AddFrame(const std::uint8_t* rgba, int width, int height);
    // Sound to go with the frames: `frames` interleaved stereo sample frames.
    bool AddSound(const float* samples, std::size_t frames);
    // Flushes the encoders, completes the file and gives it its name.
    bool Finish(std::string& error);

    long framesWritten() const;
    const std::string& encoderName() const;
    const std::string& error() const;

private:
    struct State;
    explicit VideoRecorder(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace wl
