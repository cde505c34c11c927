#pragma once
// Draws the engine's rendering model with OpenGL 3.3 core: every enabled
// camera in depth order (render-texture cameras into their surfaces), mesh
// renderers batched by mesh, shader and texture into instanced draws, line
// ribbons, particle billboards, the sun with a shadow map at High quality,
// fog, and then the interface's canvases. Needs a current GL context for its
// whole life.
#include "platform/sdl/GlApi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Light.h"
#include "engine/render/RenderBackend.h"
#include "platform/sdl/GlMeshCache.h"
#include "platform/sdl/GlShaderProgram.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/GlStreamGeometry.h"
#include "platform/sdl/GlTextureCache.h"
#include "platform/sdl/GlUiRenderer.h"
#include "platform/sdl/GlVertexLayout.h"

namespace wl {

class Camera;
class Material;

// What the last frame cost.
struct GlFrameStats {
    int cameras = 0;
    int drawCalls = 0;        // every glDraw call, the shadow pass included
    int shadowDrawCalls = 0;
    int instances = 0;        // mesh renderers drawn, over all cameras
    int culled = 0;           // mesh renderers outside a camera's view
    int lines = 0;
    int particles = 0;
    int interfaceDrawCalls = 0;
    int interfaceQuads = 0;
    int interfaceOccluders = 0;  // opaque interface quads that hid the scene behind them
    float sceneScale = 1.0f;     // the share of the window's size the scene was drawn at
};

class GlRenderer : public RenderBackend {
public:
    using SourceFn = GlShaderSource (*)(GlShaderKind);
    static constexpr int SHADOW_MAP_SIZE = 1024;
    // The shadow map's side for a light's asked-for resolution.
    static int ShadowMapSize(LightShadowResolution resolution);
    // World units in front of the main camera that cast shadows.
    static constexpr float SHADOW_DISTANCE = 60.0f;

    // Builds every program; null with the failing shader and the driver's
    // message in `error`. `sources` stands in for the built-in shaders in tests.
    static std::unique_ptr<GlRenderer> Create(std::string& error, SourceFn sources = &GlShaders::Source);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // One frame of every camera onto the default framebuffer of Screen's size.
    void Render();
    const GlFrameStats& lastFrame() const { return stats_; }
    // Whether a surface for drawing the scene small is held (freed once the scene is back to the window's size).
    bool holdsSceneSurface() const { return sceneFramebuffer_ != 0; }

    // The default framebuffer's back buffer as RGBA, top row first.
    std::vector<std::uint8_t> ReadScreen(int width, int height) const;
    // The same, rows bottom to top as GL keeps them, into a buffer reused frame after frame.
    void ReadScreenInto(int width, int height, std::vector<std::uint8_t>& pixels) const;
    // A render texture's surface as RGBA, top row first; empty before it was drawn.
    std::vector<std::uint8_t> ReadTarget(RenderTexture& texture);

    // Outside the frame: one camera into its render texture, and its picture
    // read back rows bottom to top. No shadows, and the interface is not drawn.
    bool DrawCameraNow(Camera& camera) override;
    std::vector<std::uint8_t> ReadPixels(RenderTexture& texture) override;

private:
    struct Item {
        GlShaderKind kind;
        const GlMesh* mesh;
        GLuint texture;
        Vector4 texST;
        const Material* material;
        int queue;
        float distance;
        GlInstance instance;
    };
    struct Batch {
        GlShaderKind kind;
        const GlMesh* mesh;
        GLuint texture;
        Vector4 texST;
        const Material* material;
        bool transparent;
        std::size_t first;  // in instances_
        int count;
    };
    struct Sun {
        Vector3 toLight{0.0f, 1.0f, 0.0f};
        int shadowMapSize = SHADOW_MAP_SIZE;
        Vector3 color{0.0f};
        bool shadows = false;
        float shadowStrength = 1.0f;
        Matrix4 viewProj{1.0f};
    };
    struct View {
        Matrix4 viewProj;
        Vector3 position;
        Vector3 right;
        Vector3 up;
        bool shadows;
    };

    GlRenderer() = default;

    // The first directional light of the scene, with shadows at High quality.
    static Sun FindSun(int quality);
    void RenderShadowMap(Sun& sun);
    void RenderCamera(Camera& camera, const Sun& sun);
    void CollectItems(const Camera& camera, const View& view, bool forShadows);
    void BuildBatches(bool transparent);
    void UploadInstances();
    void DrawBatches(std::size_t from, std::size_t to, const View& view, const Sun& sun);
    // Each true when it drew anything.
    bool DrawLines(const Camera& camera, const View& view, const Sun& sun);
    bool DrawParticles(const Camera& camera, const View& view, const Sun& sun);
    GlShaderProgram& Begin(GlShaderKind kind, const View& view, const Sun& sun);
    void BindMaterial(GlShaderProgram& program, GlShaderKind kind, GLuint texture, const Vector4& texST,
                      const Material* material);
    void EnsureShadowMap(int size);
    // One pixel drawn with every program, opaque and blended, and then
    // cleared: a driver that makes a program's machine code at its first draw
    // (a software one) does so now rather than in a frame that shows.
    void WarmUp();
    // The surface a scene drawn below the window's size goes to, then up onto the window.
    bool EnsureSceneTarget(int width, int height);
    void FreeSceneTarget();
    void ShowScaledScene();
    void DrawInterface();

    std::array<std::unique_ptr<GlShaderProgram>, static_cast<int>(GlShaderKind::Count)> programs_;
    std::array<long, static_cast<int>(GlShaderKind::Count)> programPass_{};
    long pass_ = 0;
    bool screenDepthReady_ = false;  // a screen camera cleared the whole screen's depth this frame
    // Render textures whose last picture was only a clear colour without red.
    std::unordered_map<const RenderTexture*, bool> blankTargets_;
    long frame_ = 0;

    GlMeshCache meshes_;
    GlTextureCache textures_;
    std::unique_ptr<GlStreamGeometry> lineGeometry_;
    std::unique_ptr<GlStreamGeometry> particleGeometry_;
    std::unique_ptr<GlUiRenderer> ui_;
    std::vector<UiDrawList> uiLists_;
    GLuint instanceBuffer_ = 0;
    GLuint shadowFramebuffer_ = 0;
    GLuint shadowTexture_ = 0;
    int shadowSize_ = 0;
    GLuint sceneFramebuffer_ = 0;
    GLuint sceneColor_ = 0;
    GLuint sceneDepth_ = 0;  // a texture, which `depthCopy_` draws onto the window's depth
    GLuint emptyVao_ = 0;
    std::unique_ptr<GlShaderProgram> depthCopy_;
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
    float sceneScale_ = 1.0f;  // this frame's: below 1 the screen cameras draw into the scene surface

    std::vector<Item> items_;
    std::vector<Batch> batches_;
    std::vector<GlInstance> instances_;
    std::vector<GlVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    GlFrameStats stats_;
};

}  // namespace wl
