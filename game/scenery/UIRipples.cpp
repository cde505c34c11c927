/*
 * Moves a particle emitter out from under its menu element and, on each update, casts a ray from
 * the main camera through that element's screen position to put the emitter at the first hit plus
 * an offset. While enabled it also listens for the main menu closing, which cuts the emission
 * rates and schedules one burst.
 */
#include "game/scenery/UIRipples.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Ray.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MainMenu.h"

namespace wl {

const InvocableTable* UIRipples::Invocables() const {
    static const InvocableTable table = InvocableTable::Of<UIRipples>({{"Burst", &UIRipples::Burst}});
    return &table;
}

void UIRipples::OnCreate() {
    particles_ = GetComponent<ParticleSystem>();
    // The parent's rect has to be saved before the parent is cleared, as it is the only link left
    // to the menu element.
    if (Transform* parent = transform().parent()) parentTransform = parent->sceneObject().GetComponent<RectTransform>();
    preMoveScale = transform().localScale();
    transform().SetParent(nullptr);
    transform().SetLocalScale(preMoveScale);
}

void UIRipples::OnEnable() { MainMenu::OnClose.Add(this, &UIRipples::OnCloseMainMenu); }

void UIRipples::OnDisable() { MainMenu::OnClose.Remove(this, &UIRipples::OnCloseMainMenu); }

void UIRipples::OnUpdate() {
    // Once unparented, the emitter no longer goes with its element, so it has to destroy itself.
    if (!parentTransform || !parentTransform->sceneObject().activeInHierarchy()) {
        Destroy(sceneObject());
        return;
    }
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vector2 screen = parentTransform->position();
    const Ray ray = cam->ScreenPointToRay(Vector3(screen, 0.0f));
    const std::vector<RaycastHit> hits = Physics::RaycastAll(ray.origin, ray.direction);
    if (!hits.empty()) transform().SetPosition(hits.front().point + offset);
}

void UIRipples::OnCloseMainMenu(float punchDelay) {
    if (particles_) {
        particles_->emission.rateOverDistance /= 4;
        particles_->emission.rateOverTime /= 4;
    }
    // The call is made by name, so the string must match the entry in Invocables.
    Invoke("Burst", punchDelay);
}

void UIRipples::Burst() {
    if (particles_) particles_->Emit(BURST_COUNT);
}

}  // namespace wl
