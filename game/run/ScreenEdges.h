#pragma once
// The play-field bounds in world units: what the camera shows around the
// world origin, widened up and down for a tilted camera.

namespace wl {

struct ScreenEdges {
    float maxY = 0;
    float minY = 0;
    float maxX = 0;
    float minX = 0;
};

}  // namespace wl
