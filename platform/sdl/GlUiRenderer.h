#pragma once
// Draws the interface's draw lists: overlay canvases in screen pixels over
// everything, world-space canvases in the scene through the main camera.
// One upload per frame; one draw per batch (texture, material, clip).
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/UiDrawList.h"
#include "platform/sdl/GlShaderProgram.h"

namespace wl {

class GlTextureCache;

class GlUiRenderer {
public:
    // Null with the driver's message in `error` when the program does not build.
    static std::unique_ptr<GlUiRenderer> Create(std::string& error);
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // `lists` back to front. World-space lists need `worldViewProj` (skipped
    // without one). Returns the draw calls made.
    int Draw(const std::vector<UiDrawList>& lists, int screenWidth, int screenHeight, const Matrix4* worldViewProj,
             GlTextureCache& textures, long frame);

    static const char* VertexSource();
    static const char* FragmentSource();

private:
    GlUiRenderer() = default;
    void EnsureIndices(std::size_t quads);

    std::unique_ptr<GlShaderProgram> program_;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    std::size_t indexQuads_ = 0;
    std::vector<UiVertex> vertices_;
};

}  // namespace wl
