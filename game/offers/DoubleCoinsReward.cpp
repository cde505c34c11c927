#include "game/offers/DoubleCoinsReward.h"

#include "engine/core/SceneObject.h"

namespace wl {

void DoubleCoinsReward::ResetStatics() { Instance = nullptr; }

void DoubleCoinsReward::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DoubleCoinsReward::Show() { sceneObject().SetActive(true); }

void DoubleCoinsReward::Hide() { sceneObject().SetActive(false); }

}  // namespace wl
