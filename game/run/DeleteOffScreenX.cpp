/*
 * Compares the box with GameManager's shared screen edges each frame; without a collider it does
 * nothing.
 */
#include "game/run/DeleteOffScreenX.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/run/GameManager.h"

namespace wl {

void DeleteOffScreenX::ResetStatics() { ENABLED = false; }

void DeleteOffScreenX::OnCreate() { box = GetComponent<BoxCollider>(); }

void DeleteOffScreenX::OnUpdate() {
    if (!box || !ENABLED) return;
    const Bounds b = box->bounds();
    const float right = (b.center + b.extents).x;
    const float left = (b.center - b.extents).x;
    const ScreenEdges& e = GameManager::screenEdges;
    // With edges at -10 and 10, a box from 9 to 12 stays and one from 11 to 14 goes.
    if ((right > e.maxX && left > e.maxX) || (right < e.minX && left < e.minX)) Destroy(sceneObject());
}

}  // namespace wl
