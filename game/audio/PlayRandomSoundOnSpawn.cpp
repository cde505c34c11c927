/*
 * Draws one clip from a random stream shared by all its instances and plays it once on the
 * object's own source.
 */
#include "game/audio/PlayRandomSoundOnSpawn.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"

namespace wl {

void PlayRandomSoundOnSpawn::ResetStatics() { random_ = RandomStream(3); }

void PlayRandomSoundOnSpawn::OnStart() {
    // Returning before the draw leaves the shared stream where it was.
    if (AudioManager::_sfxVolume <= 0 || options.empty()) return;
    auto* source = GetComponent<AudioSource>();
    if (!source) return;
    source->PlayOneShot(options[static_cast<std::size_t>(random_.Range(0, static_cast<int>(options.size())))]);
}

}  // namespace wl
