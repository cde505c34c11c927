#pragma once
// Draws the interface's draw lists: overlay canvases in screen pixels over
// everything, world-space canvases in the scene through the main camera.
// One upload per frame; one draw per batch (texture, material, clip).
// Before the scene, the overlays' opaque quads go into each screen camera's
// depth buffer so the scene is not shaded where they will cover it.
#include "platform/sdl/GlApi.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/UiDrawList.h"
#include "platform/sdl/GlShaderProgram.h"
#include "platform/sdl/InterfaceTexels.h"

namespace wl {

class GlTextureCache;

class GlUiRenderer {
public:
    // Null with the driver's message in `error` when the program does not build.
    static std::unique_ptr<GlUiRenderer> Create(std::string& error);
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // Takes this frame's lists (back to front) and finds the quads that
    // need no sampling and those that hide the scene.
    void Prepare(const std::vector<UiDrawList>& lists);
    // The opaque overlay quads of the prepared lists into the bound depth
    // buffer, in front of any scene, colour untouched. Returns the draw calls made.
    int DrawOccluders(int screenWidth, int screenHeight);
    std::size_t occluderQuads() const { return occluders_.size() / 4; }
    // The prepared `lists` again. World-space lists need `worldViewProj`
    // (skipped without one). `occludersInDepth`: the bound depth buffer holds
    // this frame's occluders over the whole screen, so overlay quads they
    // cover are skipped. Returns the draw calls made.
    int Draw(const std::vector<UiDrawList>& lists, int screenWidth, int screenHeight, const Matrix4* worldViewProj,
             bool occludersInDepth, GlTextureCache& textures, long frame);

    static const char* VertexSource();
    static const char* FragmentSource();
    static const char* OccluderVertexSource();
    static const char* OccluderFragmentSource();
    // Matches UNSAMPLED in the fragment source.
    static constexpr float UNSAMPLED_UV = -1000.0f;
    // Window depths below this are the overlays'; the scene lies behind them.
    static constexpr double OVERLAY_DEPTH = 1.0 / 4096.0;

private:
    GlUiRenderer() = default;
    void EnsureIndices(std::size_t quads);

    std::unique_ptr<GlShaderProgram> program_;
    std::unique_ptr<GlShaderProgram> occluderProgram_;
    GLuint occluderVao_ = 0;
    GLuint occluderBuffer_ = 0;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::size_t indexQuads_ = 0;
    std::vector<UiVertex> vertices_;
    std::vector<std::size_t> firstVertex_;  // per list, into vertices_
    std::vector<Vector3> occluders_;        // four corners a quad
    InterfaceTexels texels_;
};

}  // namespace wl
