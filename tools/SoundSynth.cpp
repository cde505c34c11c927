/*
 * Builds sound effects and music loops as float sample buffers in memory. Each sound starts from a
 * silent buffer or from decaying filtered noise, and tones are then added on top, so overlapping
 * notes mix by summing. The music loops lay out bass and melody notes in time with the same tone
 * routine, reading a sine table that is built on first use.
 */
#include "tools/SoundSynth.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/math/RandomStream.h"

namespace wl::tools {
namespace {

constexpr float TAU = 2 * std::numbers::pi_v<float>;
constexpr int TABLE = 4096;

// A sine table keeps the music loops quick to make at start.
const std::array<float, TABLE>& Sines() {
    static const std::array<float, TABLE> table = [] {
        std::array<float, TABLE> t{};
        for (int i = 0; i < TABLE; ++i) t[i] = std::sin(TAU * static_cast<float>(i) / TABLE);
        return t;
    }();
    return table;
}

float Sine(float phase) {
    const float wrapped = phase - std::floor(phase);
    // The mask needs TABLE to be a power of two. It also turns index 4096 into 0, which comes up
    // when a tiny negative phase rounds to exactly 1 after wrapping.
    return Sines()[static_cast<int>(wrapped * TABLE) & (TABLE - 1)];
}

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so note 57 gives
// 220 Hz.
float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * SoundSynth::RATE)); }

// A plucked tone: a quick attack and an exponential fall, with one overtone.
void Pluck(std::vector<float>& out, float at, float freq, float seconds, float gain, float decay) {
    const auto start = static_cast<std::size_t>(at * SoundSynth::RATE);
    const auto n = static_cast<std::size_t>(seconds * SoundSynth::RATE);
    // Per-sample factor that shrinks the envelope by e^-decay over one second. With decay 90, a
    // 0.05 s tone ends near 1% of its gain.
    const float fall = std::exp(-decay / SoundSynth::RATE);
    const float step = freq / SoundSynth::RATE;
    float env = gain, phase = 0;
    // A note that runs past the buffer is cut off there, so callers may start one close to the
    // end.
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        // Rises from 0 to full level in 5 ms, about 110 samples, so the note doesn't start with a
        // jump.
        const float attack = std::min(1.0f, static_cast<float>(i) * (200.0f / SoundSynth::RATE));
        out[start + i] += attack * env * (Sine(phase) + 0.3f * Sine(2 * phase));
        env *= fall;
        phase += step;
        // Keeping the phase below 1 preserves float precision. One subtraction is enough while
        // freq is below RATE.
        if (phase >= 1) phase -= 1;
    }
}

std::vector<float> Noise(float seconds, float decay, float lowPass, std::uint32_t seed) {
    RandomStream random(seed);
    std::vector<float> out = Buffer(seconds);
    float smooth = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SoundSynth::RATE;
        // One-pole low-pass: each sample moves the fraction lowPass towards a new random value, so
        // smaller values sound duller.
        smooth += lowPass * (random.Range(-1.0f, 1.0f) - smooth);
        out[i] = smooth * std::exp(-t * decay);
    }
    return out;
}

// A calm loop: a four-chord progression of soft plucks over a bass, with
// the tail of the last bar fading so the next theme follows smoothly.
SynthSound Theme(const char* name, int root, const std::array<std::array<int, 3>, 4>& chords, float bpm,
                      int bars) {
    const float beat = 60.0f / bpm;
    // Four beats to a bar: 96 bpm and 16 bars give 0.625 s a beat and 40 s in all.
    const float seconds = beat * 4 * static_cast<float>(bars);
    std::vector<float> out = Buffer(seconds);
    for (int bar = 0; bar < bars; ++bar) {
        const auto& chord = chords[bar % 4];
        const float barAt = beat * 4 * static_cast<float>(bar);
        Pluck(out, barAt, Midi(root - 12 + chord[0]), beat * 3.5f, 0.22f, 1.2f);
        for (int step = 0; step < 8; ++step) {
            // Walks the chord out of order: bar 0 plays tones 0, 2, 1, 0, 2, 1, 0, 2, and each
            // later bar shifts the start by one. Steps 3 and 7 go up an octave.
            const int note = root + chord[(step * 2 + bar) % 3] + (step % 4 == 3 ? 12 : 0);
            Pluck(out, barAt + beat * 0.5f * static_cast<float>(step), Midi(note), beat * 1.5f, 0.09f, 3.5f);
        }
    }
    const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(SoundSynth::RATE));
    // Counts back from the end, so the very last sample becomes 0 and the fade covers at most one
    // second.
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return {name, std::move(out)};
}

}  // namespace

std::vector<SynthSound> SoundSynth::All() {
    std::vector<SynthSound> all;
    {
        std::vector<float> s = Buffer(0.05f);
        Pluck(s, 0, 1400, 0.05f, 0.5f, 90);
        all.push_back({"click", std::move(s)});
    }
    {
        std::vector<float> s = Buffer(0.35f);
        Pluck(s, 0, Midi(88), 0.1f, 0.35f, 30);
        Pluck(s, 0.07f, Midi(93), 0.28f, 0.35f, 12);
        all.push_back({"coin", std::move(s)});
    }
    {
        std::vector<float> s = Buffer(0.6f);
        // Notes 84, 88, 92 and 96 start 0.06 s apart; the last ends at 0.58 s, just inside the
        // buffer.
        for (int i = 0; i < 4; ++i) Pluck(s, 0.06f * static_cast<float>(i), Midi(84 + 4 * i), 0.4f, 0.22f, 8);
        all.push_back({"gem", std::move(s)});
    }
    {
        std::vector<float> s = Buffer(1.0f);
        for (int n : {76, 81, 84, 88}) Pluck(s, 0, Midi(n), 1.0f, 0.16f, 3.5f);
        all.push_back({"star", std::move(s)});
    }
    {
        std::vector<float> s = Buffer(0.03f);
        Pluck(s, 0, 2200, 0.03f, 0.3f, 160);
        all.push_back({"tick", std::move(s)});
    }
    {
        std::vector<float> s = Noise(0.8f, 5, 0.15f, 11);
        Pluck(s, 0, 70, 0.6f, 0.6f, 6);
        all.push_back({"boat-destroyed", std::move(s)});
    }
    all.push_back({"splash", Noise(0.6f, 7, 0.35f, 23)});
    // Chord tones are semitone offsets from the root: -7 on root 60 is note 53, and its bass is
    // note 41.
    all.push_back(Theme("theme-harbour", 60, {{{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}}}, 96, 16));
    all.push_back(Theme("theme-open-sea", 62, {{{0, 4, 7}, {5, 9, 12}, {-3, 0, 4}, {7, 11, 14}}}, 84, 12));
    all.push_back(Theme("theme-sunset", 57, {{{0, 3, 7}, {-4, 0, 3}, {-7, -4, 0}, {-2, 2, 5}}}, 90, 14));
    return all;
}

}  // namespace wl::tools
