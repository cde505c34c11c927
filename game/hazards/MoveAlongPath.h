#pragma once
// Moves its object along an ObjectPath at a constant speed, optionally
// turning to face where it goes.
#include "engine/core/Component.h"
#include "game/hazards/ObjectPath.h"

namespace wl {

class MoveAlongPath : public Component {
public:
    float margin = 0.001f;
    Ref<ObjectPath> path;
    float speed = 1;
    PathDir dir = PathDir::Forward;
    Ref<ObjectWaypoint> currentWaypoint;
    Ref<ObjectWaypoint> nextWaypoint;
    int currentIndex = 0;
    bool startAtRandomPoint = true;
    bool randomDir = true;
    bool lookAtTarget = false;

    void OnStart() override { Init(); }
    void OnUpdate() override;

    void Init();
    void GetNextWaypoint();
};

}  // namespace wl
