#include "game/recording/MovieSet.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/recording/CinematicCamera.h"
#include "game/recording/MovieMode.h"
#include "game/recording/MovieSettings.h"
#include "game/run/FpsCounter.h"
#include "game/run/GameManager.h"
#include "game/services/AppConsent.h"
#include "game/ui/MainMenu.h"

namespace wl {

void MovieSet::PrepareShot(PilotConsent consent) {
    FpsCounter::hidden = true;
    if (consent == PilotConsent::Unanswered || AppConsent::LoadAppConsent()) return;
    const ConsentStatus status = consent == PilotConsent::AllOn ? ConsentStatus::Granted : ConsentStatus::Revoked;
    AppConsent::Save(AppConsent{status, status, status});
}

void MovieSet::OnStart() { StartRoutine(Play()); }

Routine MovieSet::Play() {
    for (;;) {
        co_await WaitUntil{[] { return MainMenu::ready && FindObjectOfType<MainMenu>() != nullptr; }};
        if (MainMenu* menu = FindObjectOfType<MainMenu>(); menu && menu->startButton) menu->startButton->Press();
        co_await WaitUntil{[] { return GameManager::Instance && GameManager::Instance->playing; }};
        // In the game scene, so a return to the menu takes the rig with it.
        // Set up before it wakes: the rig acts on its settings when created.
        SceneObject& rig = SceneObject::Create("Cinematic Camera");
        rig.SetActive(false);
        MovieSettingsFile::current.ApplyTo(rig.AddComponent<CinematicCamera>());
        if (MovieSettingsFile::current.movieMode) rig.AddComponent<MovieMode>();
        rig.SetActive(true);
        // A trailer shows the game, not the development frame-rate readout.
        if (SceneObject* readout = SceneObject::Find("Dev Readout")) readout->SetActive(false);
        const Ref<SceneObject> placed = &rig;
        co_await WaitUntil{[placed] { return !placed; }};
    }
}

}  // namespace wl
