/*
 * Counts what could be drawn by walking the registries of enabled components, and once installed
 * keeps the latest counts from the engine's Render phase.
 */
#include "engine/render/RenderModel.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace wl {

void RenderModel::ResetStatics() { lastFrame_ = {}; }

RenderStats RenderModel::Collect() {
    RenderStats s;
    s.cameras = Camera::allCamerasCount();
    for (const MeshRenderer* r : MeshRenderer::All())
        if (r->mesh && r->mesh->triangleCount() > 0) ++s.meshes;
    for (const LineRenderer* l : LineRenderer::All())
        if (l->positionCount() >= 2) ++s.lines;
    for (const ParticleSystem* p : ParticleSystem::All()) {
        // Added outside the check below because an empty system contributes zero anyway; only the
        // system count needs the test.
        s.particles += p->particleCount();
        if (p->particleCount() > 0) ++s.particleSystems;
    }
    return s;
}

void RenderModel::Install(Engine& engine) {
    // The handler captures nothing and writes static state, so lastFrame() stays all zeros until
    // the first Render phase has run.
    engine.AddPhaseHandler(EnginePhase::Render, [] { lastFrame_ = Collect(); });
}

}  // namespace wl
