/*
 * Mixes voices into a buffer on request instead of playing them. Start turns a clip into stereo
 * floats at FREQUENCY, through a cache shared by voices of the same clip, and stores a voice with
 * its read position. Mix then advances the voices that are not paused by the frames asked for,
 * adds them up and drops those that have ended. Time passes only in Mix, so a caller keeps sound
 * and pictures together by asking for the difference between two SamplesUntil results.
 */
#include "platform/record/SteppedMixer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

#include "engine/audio/AudioClip.h"

namespace wl {
namespace {

// The clip's samples as floats, any channel count and rate, into stereo at
// the mixer's rate (linear between neighbours; mono goes to both sides,
// more than two channels keep the first two).
std::vector<float> ToStereo(const AudioClip& clip) {
    const int channels = clip.channels();
    const std::size_t frames = clip.frames();
    std::vector<float> source(frames * static_cast<std::size_t>(channels));
    // Sixteen-bit samples are divided by 32768 to lie in [-1, 1); whatever the clip's array lacks
    // stays zero.
    if (const auto* f = std::get_if<std::vector<float>>(&clip.samples()))
        std::copy_n(f->begin(), std::min(source.size(), f->size()), source.begin());
    else if (const auto* s = std::get_if<std::vector<std::int16_t>>(&clip.samples()))
        for (std::size_t i = 0; i < std::min(source.size(), s->size()); ++i) source[i] = (*s)[i] / 32768.0f;
    const auto at = [&](std::size_t frame, int side) {
        const int c = channels == 1 ? 0 : std::min(side, channels - 1);
        return source[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    };
    // Source frames per output frame: a 22050 Hz clip gives 0.5, so 100 frames become 200, and
    // output frame 3 lies at 1.5, halfway between frames 1 and 2.
    const double ratio = static_cast<double>(clip.frequency()) / SteppedMixer::FREQUENCY;
    const auto outFrames = static_cast<std::size_t>(std::floor(static_cast<double>(frames) / ratio));
    std::vector<float> out(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * ratio;
        const auto a = static_cast<std::size_t>(pos);
        // The last frame has no right neighbour and is paired with itself.
        const std::size_t b = std::min(a + 1, frames - 1);
        const auto t = static_cast<float>(pos - static_cast<double>(a));
        for (int side = 0; side < 2; ++side)
            out[i * 2 + static_cast<std::size_t>(side)] = at(a, side) + (at(b, side) - at(a, side)) * t;
    }
    return out;
}

}  // namespace

SteppedMixer::Pcm SteppedMixer::SoundFor(const std::shared_ptr<const AudioClip>& clip) {
    // The cache is keyed by address and does not keep clips alive. Dropping dead entries first
    // stops a new clip at a reused address from getting the old one's sound.
    std::erase_if(sounds_, [](const auto& s) { return s.second.clip.expired(); });
    auto it = sounds_.find(clip.get());
    if (it != sounds_.end() && it->second.clip.lock() == clip) return it->second.pcm;
    Pcm pcm = std::make_shared<const std::vector<float>>(ToStereo(*clip));
    sounds_[clip.get()] = {clip, pcm};
    return pcm;
}

VoiceId SteppedMixer::Start(const VoiceParams& params) {
    if (!params.clip || params.clip->channels() <= 0 || params.clip->frequency() <= 0) return NO_VOICE;
    Voice v;
    v.volume = std::clamp(params.volume, 0.0f, 1.0f);
    v.loop = params.loop;
    if (params.clip->hasSamples() && params.clip->frames() > 0) {
        v.pcm = SoundFor(params.clip);
        // A single frame at 48000 Hz rounds down to no output at all; a looping voice over it
        // would read past the end in Mix.
        if (v.pcm->empty()) return NO_VOICE;
        if (!params.loop && params.startTime > 0) {
            // Seconds become frames, 0.5 being 22050; the test below doubles the position because
            // the data holds two floats per frame.
            v.position = static_cast<std::size_t>(std::floor(params.startTime * static_cast<float>(FREQUENCY)));
            if (v.position * 2 >= v.pcm->size()) return NO_VOICE;
        }
    }
    // Ids only grow, which is what lets Mix sort by them to get the starting order.
    const VoiceId id = next_++;
    voices_[id] = std::move(v);
    return id;
}

void SteppedMixer::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void SteppedMixer::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SteppedMixer::Mix(std::size_t frames, std::vector<float>& out) {
    out.assign(frames * CHANNELS, 0.0f);
    // In the order the voices started, so the sum is the same in every run.
    std::map<VoiceId, Voice*> order;
    for (auto& [id, v] : voices_) order[id] = &v;
    std::vector<VoiceId> finished;
    for (auto& [id, v] : order) {
        // A clip without samples is silence that plays until stopped, as in the window.
        if (v->paused || !v->pcm) continue;
        const std::vector<float>& pcm = *v->pcm;
        const std::size_t length = pcm.size() / CHANNELS;
        for (std::size_t i = 0; i < frames; ++i) {
            // The end is checked before each read, so a loop can wrap in the middle of a stretch:
            // length 100, position 90 and 30 frames read 90 to 99, then 0 to 19.
            if (v->position >= length) {
                if (!v->loop) break;
                v->position = 0;
            }
            out[i * 2] += pcm[v->position * 2] * v->volume;
            out[i * 2 + 1] += pcm[v->position * 2 + 1] * v->volume;
            ++v->position;
        }
        if (!v->loop && v->position >= length) finished.push_back(id);
    }
    for (VoiceId id : finished) voices_.erase(id);
    // Clipping waits for the full sum: 0.8 + 0.6 - 0.5 comes out as 0.9, where clipping at each
    // step would give 0.5.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

std::size_t SteppedMixer::SamplesUntil(long videoFrames, int fps) {
    if (videoFrames <= 0 || fps <= 0) return 0;
    // Multiplying first keeps the rounding from adding up: at 24 fps one frame gives 1837 and two
    // give 3675, so the shares are 1837 and 1838.
    return static_cast<std::size_t>(videoFrames) * FREQUENCY / static_cast<std::size_t>(fps);
}

}  // namespace wl
