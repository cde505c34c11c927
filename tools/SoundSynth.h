#pragma once
// The game's sounds, synthesised: the interface click, the coin, gem and star
// chimes, the counting tick, the boat's destruction, a splash, and three
// short music loops. Mono floats at RATE samples per second.
#include <string>
#include <vector>

namespace wl::tools {

struct SynthSound {
    std::string name;  // the file name without ".wav"
    std::vector<float> samples;
};

class SoundSynth {
public:
    static constexpr int RATE = 22050;
    static std::vector<SynthSound> All();
};

}  // namespace wl::tools
