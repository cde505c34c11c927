#pragma once
// Waypoint paths: an ObjectPath's children are ObjectWaypoint markers; a
// MoveAlongPath mover travels from waypoint to waypoint at a constant speed,
// looping or turning back at the ends.
#include <vector>

#include "engine/core/Component.h"

namespace wl {

enum class PathType { Loop = 0, PingPong = 1 };
enum class PathDir { Forward = 0, Back = 1 };

class ObjectWaypoint : public Component {
public:
    Ref<ObjectWaypoint> next;
    Ref<ObjectWaypoint> last;

    void OnCreate() override {
        next = nullptr;
        last = nullptr;
    }
    Vector3 position() const;
};

class ObjectPath : public Component {
public:
    PathType mType = PathType::Loop;
    std::vector<Ref<ObjectWaypoint>> waypoints;

    void OnCreate() override { BuildPath(); }
    void OnStart() override { BuildPath(); }

    void BuildPath();
    int count() const { return static_cast<int>(waypoints.size()); }
    // Indexes below 0 give the first waypoint, at or past the count the last.
    ObjectWaypoint* Get(int index) const;
    // Any waypoint but the last.
    ObjectWaypoint* GetRandom(int& index) const;
    void SetNextWaypoint(int& currentIndex, Ref<ObjectWaypoint>& currentWaypoint, Ref<ObjectWaypoint>& nextWaypoint,
                         PathDir& dir) const;
};

}  // namespace wl
