/*
 * Keeps the master volume within 0..1 and resets it to full.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace wl {

void AudioListener::SetVolume(float v) { volume = std::clamp(v, 0.0f, 1.0f); }

void AudioListener::ResetStatics() { volume = 1; }

}  // namespace wl
