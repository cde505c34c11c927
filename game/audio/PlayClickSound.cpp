#include "game/audio/PlayClickSound.h"

#include "engine/ui/Button.h"
#include "game/audio/UIAudioManager.h"

namespace wl {

void PlayClickSound::OnCreate() {
    auto* button = GetComponent<Button>();
    if (!button) return;
    // Read at press time, so a clip set after creation is the one heard.
    button->onClick.Add(Delegate<>::FromCallable([this] { UIAudioManager::PlayClickSound(clipOverride); }));
}

}  // namespace wl
