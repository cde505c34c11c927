/*
 * Runs ffprobe as a child process and turns its printed text into a ProbedVideo. The first run
 * lists the streams and fills codecs, size, frame count and stream lengths; a second run asks for
 * the container's length. If the first run fails, the result goes back early with only its output
 * set, so `read` stays false.
 */
#include "tests/platform/record/Probe.h"

#include <cstdlib>
#include <sstream>

#include "tests/support/RunGame.h"

namespace wl::test {

bool HasFfprobe() { return std::system("ffprobe -version >/dev/null 2>&1") == 0; }

ProbedVideo Probe(const std::filesystem::path& file) {
    ProbedVideo v;
    // One "key=value" line each, video stream first.
    const GameRun r = RunGame("ffprobe", "-v error -count_frames -show_entries "
                                         "stream=codec_type,codec_name,width,height,nb_read_frames,duration "
                                         "-of default=noprint_wrappers=1 '" + file.string() + "'");
    v.output = r.out;
    if (r.status != 0) return v;
    std::istringstream lines(r.out);
    std::string line, type;
    std::string codec;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "codec_name") codec = value;
        // The codec name is held until the type says which field it belongs to, which relies on
        // ffprobe printing codec_name before codec_type within a stream.
        if (key == "codec_type") {
            type = value;
            (type == "video" ? v.videoCodec : v.audioCodec) = codec;
        }
        const bool video = type == "video";
        if (key == "width") v.width = std::atoi(value.c_str());
        if (key == "height") v.height = std::atoi(value.c_str());
        if (key == "nb_read_frames" && video) v.frames = std::atol(value.c_str());
        // A stream without a length of its own prints N/A and keeps the default of 0.
        if (key == "duration" && value != "N/A") (video ? v.videoSeconds : v.audioSeconds) = std::atof(value.c_str());
    }
    const GameRun f = RunGame("ffprobe", "-v error -show_entries format=duration -of default=noprint_wrappers=1:nokey=1 '" +
                                             file.string() + "'");
    v.fileSeconds = std::atof(f.out.c_str());
    v.read = !v.videoCodec.empty();
    return v;
}

}  // namespace wl::test
