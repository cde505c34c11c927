/*
 * Init picks a direction and a first waypoint, puts the object there and asks the path for the
 * next one; OnUpdate walks towards it and asks again on arrival. The path applies the looping and
 * turning rules by writing to this mover's index, waypoints and direction. While either waypoint
 * is unset, the object stays put.
 */
#include "game/hazards/MoveAlongPath.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/replay/RunReplay.h"

namespace wl {

void MoveAlongPath::Init() {
    currentIndex = 0;
    dir = PathDir::Forward;
    if (randomDir && RunRandom::stream.Value() > 0.5f) dir = PathDir::Back;
    if (!path) return;
    ObjectWaypoint* start = startAtRandomPoint ? path->GetRandom(currentIndex) : path->Get(0);
    if (!startAtRandomPoint) currentIndex = 0;
    currentWaypoint = start;
    if (start) transform().SetPosition(start->position());
    GetNextWaypoint();
}

void MoveAlongPath::GetNextWaypoint() {
    if (path) path->SetNextWaypoint(currentIndex, currentWaypoint, nextWaypoint, dir);
}

void MoveAlongPath::OnUpdate() {
    if (!currentWaypoint || !nextWaypoint) return;
    const float dt = Time::deltaTime;
    const Vector3 target = nextWaypoint->position();
    const Vector3 here = transform().position();
    if (lookAtTarget && target != here) {
        const Quaternion look = Quaternion::LookRotation(glm::normalize(target - here), {0, 0, -1});
        transform().SetRotation(Quaternion::Slerp(transform().rotation(), look, speed * 0.5f * dt));
    }
    const Vector3 delta = target - here;
    const float distance = glm::length(delta);
    const float step = speed * dt;
    // A step of 0.5 with 0.3 left lands exactly on the target instead of overshooting. The zero
    // test keeps the division from running on no distance.
    const Vector3 moved = distance <= step || distance == 0 ? target : here + delta / distance * step;
    transform().SetPosition(moved);
    if (glm::length(target - moved) < margin) GetNextWaypoint();
}

}  // namespace wl
