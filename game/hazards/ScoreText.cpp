/*
 * Copies the current run score into its own object's text whenever UpdateScoreText is called.
 */
#include "game/hazards/ScoreText.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/run/GameManager.h"

namespace wl {

void ScoreText::OnCreate() { tmp = GetComponent<Text>(); }

void ScoreText::UpdateScoreText() {
    if (tmp) tmp->SetText(std::to_string(GameManager::score));
}

}  // namespace wl
