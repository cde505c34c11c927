// Writes the game's generated data into the build tree: the sounds as WAV
// files, the intro clip and the icons. Run by the build; `wakeline-assets OUT FONT`.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/AppIcon.h"
#include "tools/IntroClip.h"
#include "tools/SoundSynth.h"
#include "tools/WavFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wakeline-assets OUTPUT_FOLDER FONT.ttf\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::string error;
    for (const wl::tools::SynthSound& sound : wl::tools::SoundSynth::All()) {
        if (!wl::tools::WavFile::Write(out / "Sounds" / (sound.name + ".wav"), sound.samples,
                                       wl::tools::SoundSynth::RATE, error)) {
            std::fprintf(stderr, "wakeline-assets: %s\n", error.c_str());
            return 1;
        }
    }
    if (!wl::tools::IntroClip::Write(out / "StreamingAssets" / "GIFs" / "intro.gif", argv[2], error)) {
        std::fprintf(stderr, "wakeline-assets: %s\n", error.c_str());
        return 1;
    }
    if (!wl::tools::AppIcon::WriteAll(out / "icons", error)) {
        std::fprintf(stderr, "wakeline-assets: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
