/*
 * Loads every sound in one go on the first request and hands out shared pointers from that one
 * bank afterwards. Each accessor goes through Get, so whichever is called first pays for all the
 * file reads.
 */
#include "game/audio/SoundBank.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/storage/Application.h"

namespace wl {
namespace {

// The build writes the sounds as WAV files; a missing or unreadable one is
// reported and stands in as a short silence, so play goes on without it.
SoundBank::Clip Load(const std::string& name) {
    const auto file = Application::generatedDataPath() / "Sounds" / (name + ".wav");
    AudioClip::LoadResult loaded = AudioClip::LoadWav(file);
    if (loaded) return loaded.clip;
    Log::Error("sound: " + loaded.error + "; playing silence instead");
    // A tenth of a second of silence keeps the returned clip usable, so callers need no case for a
    // failed load.
    return AudioClip::Silent(name, 0.1f);
}

}  // namespace

// Defined here only; the header gets by with a forward declaration because it holds the bank
// through a shared_ptr.
struct SoundBank::Bank {
    Clip click, coin, gem, star, tick, boatDestroyed, splash;
    std::vector<Clip> themes;
};

// Clips still held elsewhere stay alive through their own shared pointers; the next request reads
// the files again.
void SoundBank::ResetStatics() { bank_.reset(); }

const SoundBank::Bank& SoundBank::Get() {
    if (bank_) return *bank_;
    auto b = std::make_shared<Bank>();
    b->click = Load("click");
    b->coin = Load("coin");
    b->gem = Load("gem");
    b->star = Load("star");
    b->tick = Load("tick");
    b->boatDestroyed = Load("boat-destroyed");
    b->splash = Load("splash");
    b->themes = {Load("theme-harbour"), Load("theme-open-sea"), Load("theme-sunset")};
    // Published only once it is completely filled.
    bank_ = b;
    return *bank_;
}

SoundBank::Clip SoundBank::Click() { return Get().click; }
SoundBank::Clip SoundBank::Coin() { return Get().coin; }
SoundBank::Clip SoundBank::Gem() { return Get().gem; }
SoundBank::Clip SoundBank::Star() { return Get().star; }
SoundBank::Clip SoundBank::Tick() { return Get().tick; }
SoundBank::Clip SoundBank::BoatDestroyed() { return Get().boatDestroyed; }
SoundBank::Clip SoundBank::Splash() { return Get().splash; }
const std::vector<SoundBank::Clip>& SoundBank::Themes() { return Get().themes; }

}  // namespace wl
