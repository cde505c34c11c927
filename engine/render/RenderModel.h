#pragma once
// What the frame hands to the backend, counted. The window backend walks the
// registries itself (Camera::allCameras, MeshRenderer::All, ...); the headless
// one records these counts each frame so tests can see what would be drawn.
#include "engine/base/Statics.h"

namespace wl {

class Engine;

struct RenderStats {
    int cameras = 0;          // enabled cameras
    int meshes = 0;           // enabled mesh renderers with a mesh that has triangles
    int lines = 0;            // enabled lines with at least two points
    int particles = 0;        // live particles across enabled systems
    int particleSystems = 0;  // enabled systems with live particles
    bool operator==(const RenderStats&) const = default;
};

class RenderModel {
public:
    static RenderStats Collect();
    // Registers on EnginePhase::Render: stores Collect() as the last frame's stats.
    static void Install(Engine& engine);
    static const RenderStats& lastFrame() { return lastFrame_; }

    WL_STATICS_RESET(RenderModel);

private:
    static inline RenderStats lastFrame_{};
};

}  // namespace wl
