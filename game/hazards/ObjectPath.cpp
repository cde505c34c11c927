/*
 * Gathers the waypoints below this object into an ordered list and works out where a mover goes
 * next. Progress is kept by the mover, which passes its index, waypoints and direction to
 * SetNextWaypoint, so several movers can share one path.
 */
#include "game/hazards/ObjectPath.h"

#include "engine/core/SceneObject.h"
#include "game/replay/RunReplay.h"

namespace wl {

Vector3 ObjectWaypoint::position() const { return transform().position(); }

void ObjectPath::BuildPath() {
    // BuildPath runs at creation and again at start, so without this the list would hold each
    // waypoint twice.
    waypoints.clear();
    for (ObjectWaypoint* w : GetComponentsInChildren<ObjectWaypoint>(false)) waypoints.emplace_back(w);
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        if (i + 1 < waypoints.size()) waypoints[i]->next = waypoints[i + 1];
        if (i > 0) waypoints[i]->last = waypoints[i - 1];
    }
}

ObjectWaypoint* ObjectPath::Get(int index) const {
    if (waypoints.empty()) return nullptr;
    if (index < 0) index = 0;
    if (index >= count()) index = count() - 1;
    return waypoints[static_cast<std::size_t>(index)].get();
}

ObjectWaypoint* ObjectPath::GetRandom(int& index) const {
    index = RunRandom::stream.Range(0, count() - 1);
    return Get(index);
}

void ObjectPath::SetNextWaypoint(int& currentIndex, Ref<ObjectWaypoint>& currentWaypoint,
                                 Ref<ObjectWaypoint>& nextWaypoint, PathDir& dir) const {
    const int n = count();
    currentIndex += dir == PathDir::Forward ? 1 : -1;
    if (currentIndex >= n) {
        if (mType == PathType::Loop) {
            currentIndex = 0;
        } else {
            // Of four waypoints, the mover stands at 3 when it runs past the end, so it turns back
            // to 2.
            currentIndex = n - 2;
            dir = PathDir::Back;
        }
    }
    if (currentIndex < 0) {
        if (mType == PathType::Loop) {
            currentIndex = n - 1;
        } else {
            // With a single waypoint the turn above gives -1 and this one gives 1, which Get
            // clamps to 0.
            currentIndex = 1;
            dir = PathDir::Forward;
        }
    }
    // On the first call from a fresh mover there is no next waypoint yet, so the current one stays
    // at the start.
    if (nextWaypoint) currentWaypoint = nextWaypoint;
    nextWaypoint = Get(currentIndex);
}

}  // namespace wl
