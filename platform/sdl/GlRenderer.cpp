/*
 * Draws a frame with OpenGL from the engine's live scene. Render picks the sun, fills the shadow
 * map if wanted, collects the interface, runs the cameras in depth order and lays the interface
 * over the result. A scene pass goes through CollectItems, BuildBatches and UploadInstances before
 * it draws, refilling the same member vectors and instance buffer, so passes cannot be
 * interleaved. Lines and particles follow the meshes and borrow the last instance slot. With the
 * scene scale below one, screen cameras draw into a smaller surface that ShowScaledScene brings up
 * to the window.
 */
#include "platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneScale.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/ui/UiRenderer.h"

namespace wl {

namespace {

// Create writes these unit numbers into the programs' samplers once, so a texture bound for a draw
// must go to the matching unit.
constexpr GLint UNIT_MAIN = 0, UNIT_SHADOW = 1, UNIT_EFFECT = 2;
constexpr float DEFAULT_WAVE_HEIGHT = 0.25f;

// Property names are turned into ids once, when Ids() is first called, and material lookups then
// compare integers.
struct PropertyIds {
    int color = Shader::PropertyToID("_Color");
    int baseColor = Shader::PropertyToID("_BaseColor");
    int emission = Shader::PropertyToID("_EmissionColor");
    int deepColor = Shader::PropertyToID("_DeepColor");
    int waveHeight = Shader::PropertyToID("_WaveHeight");
    int waterOffsetY = Shader::PropertyToID("_WaterOffsetY");
    int effectTexture = Shader::PropertyToID("_GlobalEffectRT");
    int effectPosition = Shader::PropertyToID("_Position");
    int effectSize = Shader::PropertyToID("_OrthographicCamSize");
};
constexpr const char* VERSION_LINE = "#version 330 core\n";
// One triangle over the whole window, reading the scene surface's depth.
constexpr const char* DEPTH_COPY_VERTEX = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
// Writing gl_FragDepth replaces the triangle's own depth with the one sampled from the scene
// surface.
constexpr const char* DEPTH_COPY_FRAGMENT = R"(
uniform highp sampler2D uDepth;
in vec2 vUv;
void main() { gl_FragDepth = texture(uDepth, vUv).r; }
)";

// The bound texture as a 24-bit depth surface, clamped at its edges.
void DepthTextureStorage(int width, int height, GLint filter) {
    // The null pointer allocates storage without filling it. The caller must have bound the
    // texture already, and sets the compare mode itself, since the shadow map and the scene depth
    // differ there.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

// Stands in for mesh renderers that have no material, so CollectItems can read a material without
// checking for null.
const Material& DefaultMaterial() {
    static const Material m("Standard", "Default");
    return m;
}
const Material& DefaultLineMaterial() {
    static const Material m("Unlit", "Default line");
    return m;
}

// A material may set both _Color and _BaseColor, and the two are then multiplied. The second is
// looked up first, so a material without it keeps its plain _Color.
Color Tint(const Material& m) {
    const auto& colors = m.colors();
    Color c = m.GetColor(Ids().color);
    if (colors.contains(Ids().baseColor)) c = c * m.GetColor(Ids().baseColor);
    return c;
}

// A material that sets no emission gets zero, which adds no light. The fourth component is unused
// and stays zero.
Vector4 Emission(const Material& m) {
    auto it = m.colors().find(Ids().emission);
    return it == m.colors().end() ? Vector4(0.0f) : Vector4(it->second.r, it->second.g, it->second.b, 0.0f);
}

// Scale sits in x and y, offset in z and w, so (1, 1, 0, 0) leaves texture coordinates as they
// are.
Vector4 TexST(const Material& m) { return {m.mainTextureScale, m.mainTextureOffset}; }

// The six planes of a view-projection, pointing inwards.
struct Frustum {
    std::array<Vector4, 6> planes;
    // glm stores columns, so the transpose makes t[i] the matrix's row i. A clip-space point is
    // inside when each of x, y and z lies between -w and w, and row 3 plus or minus another row
    // states one of those limits as a plane.
    explicit Frustum(const Matrix4& m) {
        const Matrix4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    }
    // A box is rejected once it lies wholly behind one plane. With plane (1, 0, 0, 5) and a centre
    // at x = -7, an extent of 1 gives -7 + 5 + 1 = -1 and is culled, while an extent of 3 gives 1
    // and stays. The planes need no normalising because only the sign counts. A box outside near a
    // frustum corner can still pass, which costs a draw but loses nothing visible.
    bool Sees(const Bounds& b) const {
        for (const Vector4& p : planes) {
            const Vector3 n(p);
            const float reach = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
        }
        return true;
    }
};

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void PutColor(GlVertex& v, const Color& c) {
    v.color[0] = ToByte(c.r);
    v.color[1] = ToByte(c.g);
    v.color[2] = ToByte(c.b);
    v.color[3] = ToByte(c.a);
}

// Swaps rows from the two ends towards the middle. With five rows, 0 and 4 swap, then 1 and 3, and
// row 2 stays. The vector must hold at least width * height * 4 bytes.
std::vector<std::uint8_t> FlipRows(std::vector<std::uint8_t> pixels, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    return pixels;
}

}  // namespace

// Needs a current GL context. Returns null when a program or the interface renderer cannot be
// built, with error passed to the builder for the reason, and whatever was made so far goes with
// the unique_ptr.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error, SourceFn sources) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    for (int k = 0; k < static_cast<int>(GlShaderKind::Count); ++k) {
        const GlShaderSource s = sources(static_cast<GlShaderKind>(k));
        r->programs_[static_cast<std::size_t>(k)] = GlShaderProgram::Build(s.name, s.vertex, s.fragment, error);
        GlShaderProgram* p = r->programs_[static_cast<std::size_t>(k)].get();
        if (!p) return nullptr;
        // Sampler numbers are stored in the program, so setting them here once is enough. The
        // program is made current first because the uniforms are meant for it.
        p->Use();
        p->Set("uMainTex", UNIT_MAIN);
        p->Set("uShadowMap", UNIT_SHADOW);
        p->Set("uEffectTex", UNIT_EFFECT);
    }
    glUseProgram(0);
    r->ui_ = GlUiRenderer::Create(error);
    if (!r->ui_) return nullptr;
    glGenBuffers(1, &r->instanceBuffer_);
    r->lineGeometry_ = std::make_unique<GlStreamGeometry>();
    r->particleGeometry_ = std::make_unique<GlStreamGeometry>();
    // Meshes without colours read this constant white.
    glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    // RenderCamera binds the shadow texture in each pass, with or without shadows, so a one-texel
    // map exists from the start. RenderShadowMap later gives it its real size.
    r->EnsureShadowMap(1);
    // A scene drawn small reaches the window's depth through a shader: the
    // window's depth format is the driver's, which a plain copy would have to match.
    r->depthCopy_ = GlShaderProgram::Build("DepthCopy", std::string(VERSION_LINE) + DEPTH_COPY_VERTEX,
                                           std::string(VERSION_LINE) + DEPTH_COPY_FRAGMENT, error);
    if (!r->depthCopy_) return nullptr;
    r->depthCopy_->Use();
    r->depthCopy_->Set("uDepth", UNIT_MAIN);
    glUseProgram(0);
    // Core profile GL refuses to draw without a vertex array bound, even when the shader reads no
    // attributes, as the depth copy does not.
    glGenVertexArrays(1, &r->emptyVao_);
    r->WarmUp();
    return r;
}

// Draws one triangle into a single window pixel with each scene program, both opaque and blended.
// Drivers often finish preparing a program at its first draw, so that wait falls here and not in
// the first frames. It needs the programs, the instance buffer and the line geometry, which is why
// Create calls it last.
void GlRenderer::WarmUp() {
    // Under the identity matrices used here, these positions are clip coordinates, and the
    // oversized triangle covers the whole viewport.
    const GlVertex corners[3] = {{{-1, -1, 0.5f}, {255, 255, 255, 255}, {0, 0}},
                                 {{3, -1, 0.5f}, {255, 255, 255, 255}, {1, 0}},
                                 {{-1, 3, 0.5f}, {255, 255, 255, 255}, {0, 1}}};
    const std::uint32_t order[3] = {0, 1, 2};
    const GlInstance identity{Matrix4(1.0f), Vector4(1.0f), Vector4(0.0f)};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_STREAM_DRAW);
    lineGeometry_->Upload(corners, order);
    GlVertexLayout::BindInstances(instanceBuffer_, 0);
    for (int k = 0; k < static_cast<int>(GlShaderKind::Count); ++k) {
        // The shadow program takes its matrix as uLightViewProj and draws into a depth-only
        // surface, so it does not fit this loop.
        if (static_cast<GlShaderKind>(k) == GlShaderKind::ShadowDepth) continue;
        GlShaderProgram& p = *programs_[static_cast<std::size_t>(k)];
        p.Use();
        p.Set("uViewProj", Matrix4(1.0f));
        for (const bool blended : {false, true}) {
            if (blended) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            glDepthMask(blended ? GL_FALSE : GL_TRUE);
            glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
        }
    }
    // Depth writes go back on before the clear, because glClear leaves the depth buffer alone
    // while the mask is off. The clear then wipes the test pixel.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
    // Waits until the GPU has really run the draws; without it they could still be queued when
    // Create returns.
    glFinish();
}

// The GL context must still be current here, as these names can be deleted only through it.
GlRenderer::~GlRenderer() {
    glDeleteBuffers(1, &instanceBuffer_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    FreeSceneTarget();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// The sizes are zeroed along with the names, so a later EnsureSceneTarget at the same size builds
// the surface again and does not take it for a match.
void GlRenderer::FreeSceneTarget() {
    if (sceneFramebuffer_) glDeleteFramebuffers(1, &sceneFramebuffer_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteTextures(1, &sceneDepth_);
    sceneFramebuffer_ = sceneColor_ = sceneDepth_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
}

// Makes the reduced surface match the given size and tells whether it can be drawn into.
bool GlRenderer::EnsureSceneTarget(int width, int height) {
    // At an unchanged size the last answer stands: a zero framebuffer here means this size was
    // tried and failed, so the warning is not repeated each frame.
    if (width == sceneWidth_ && height == sceneHeight_) return sceneFramebuffer_ != 0;
    sceneWidth_ = width;
    sceneHeight_ = height;
    if (!sceneFramebuffer_) glGenFramebuffers(1, &sceneFramebuffer_);
    if (!sceneColor_) glGenRenderbuffers(1, &sceneColor_);
    if (!sceneDepth_) glGenTextures(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glActiveTexture(GL_TEXTURE0 + UNIT_MAIN);
    // Depth is a texture because ShowScaledScene samples it in a shader. Colour is only blitted,
    // so a renderbuffer does for it.
    glBindTexture(GL_TEXTURE_2D, sceneDepth_);
    DepthTextureStorage(width, height, GL_NEAREST);
    // With comparison off, a lookup returns the stored depth itself, which the copy shader needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sceneDepth_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("renderer: the scene cannot be drawn below the window's size; drawn at full size");
        FreeSceneTarget();
        // Not asked again at this size.
        sceneWidth_ = width;
        sceneHeight_ = height;
    }
    return complete;
}

// Runs after the cameras and before DrawInterface. It leaves the window with the enlarged colours,
// with scene depth where interface in the world needs it, and with the opaque interface's depth on
// top of that.
void GlRenderer::ShowScaledScene() {
    // The scene's colours up onto the window, smoothed.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit obeys the scissor box, and RenderCamera leaves its own switched on, which would cut
    // the picture down to that camera's reduced rectangle.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, Screen::width(), Screen::height(), GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Pixels outside the copied rectangle keep this cleared depth, so there the scene hides
    // nothing.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The scene's depth too, where interface in the world is, for it to hide
    // behind the scene: only over those pixels, a copy of the whole window
    // would cost much of what drawing small spared.
    const Camera* main = Camera::main();
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    // The box starts inside out. If no world-space quad widens it, right stays below left in any
    // ordinary window and the copy is skipped: at width 800, left is 799 and right is 1.
    float x0 = width, y0 = height, x1 = 0, y1 = 0;
    if (main && !main->targetTexture) {
        const Matrix4 viewProj = main->projectionMatrix() * main->worldToCameraMatrix();
        for (const UiDrawList& l : uiLists_) {
            if (!l.worldSpace) continue;
            for (const UiQuad& q : l.quads)
                for (const UiVertex& v : q.v) {
                    const Vector4 clip = viewProj * Vector4(v.position, 1.0f);
                    if (clip.w <= 0.0f) {
                        // Behind the eye: its corners project anywhere.
                        x0 = y0 = 0;
                        x1 = width;
                        y1 = height;
                        continue;
                    }
                    // Normalised coordinates from -1 to 1 become pixels: 0.5 in a window 800 wide
                    // gives 0.75 * 800 = 600.
                    const float px = (clip.x / clip.w * 0.5f + 0.5f) * width;
                    const float py = (clip.y / clip.w * 0.5f + 0.5f) * height;
                    x0 = std::min(x0, px);
                    y0 = std::min(y0, py);
                    x1 = std::max(x1, px);
                    y1 = std::max(y1, py);
                }
        }
    }
    // Rounding outwards plus one pixel covers partly touched edges: 100.4 to 200.2 becomes 99 to
    // 202. The result is then held inside the window.
    const GLint left = std::max(0, static_cast<GLint>(std::floor(x0)) - 1);
    const GLint bottom = std::max(0, static_cast<GLint>(std::floor(y0)) - 1);
    const GLint right = std::min(Screen::width(), static_cast<GLint>(std::ceil(x1)) + 1);
    const GLint top = std::min(Screen::height(), static_cast<GLint>(std::ceil(y1)) + 1);
    if (right > left && top > bottom) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, right - left, top - bottom);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        // The depth test must stay enabled because GL writes no depth without it, so the
        // comparison is set to pass every time. The copied values then replace the cleared ones
        // whatever they are.
        glDepthFunc(GL_ALWAYS);
        // The covering triangle runs counter-clockwise while front faces are set to clockwise, so
        // culling would drop it.
        glDisable(GL_CULL_FACE);
        depthCopy_->Use();
        glActiveTexture(GL_TEXTURE0 + UNIT_MAIN);
        glBindTexture(GL_TEXTURE_2D, sceneDepth_);
        glBindVertexArray(emptyVao_);
        // The vertex shader makes the corners (-1, -1), (3, -1) and (-1, 3) from gl_VertexID. The
        // scissor box limits the work to the rectangle found above.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        // The state goes back to what Render set up, since the interface and the next frame's
        // passes start from it.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
    }
    // The opaque interface at the window's own size, for the interface drawn behind it.
    stats_.drawCalls += ui_->DrawOccluders(Screen::width(), Screen::height());
}

// Low halves the base size, High doubles it and VeryHigh makes it four times as large; Medium and
// FromQuality keep it.
int GlRenderer::ShadowMapSize(LightShadowResolution resolution) {
    switch (resolution) {
        case LightShadowResolution::Low: return SHADOW_MAP_SIZE / 2;
        case LightShadowResolution::High: return SHADOW_MAP_SIZE * 2;
        case LightShadowResolution::VeryHigh: return SHADOW_MAP_SIZE * 4;
        case LightShadowResolution::Medium:
        case LightShadowResolution::FromQuality: break;
    }
    return SHADOW_MAP_SIZE;
}

// Reallocates only when the size changes. The texture and framebuffer names are kept, so growing
// from the first one-texel map needs no new objects.
void GlRenderer::EnsureShadowMap(int size) {
    if (size == shadowSize_) return;
    shadowSize_ = size;
    if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    DepthTextureStorage(size, size, GL_LINEAR);
    // Comparison mode makes a shadow lookup answer whether the given depth is at or before the
    // stored one. With the linear filter, neighbouring answers can be blended, which softens the
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // A depth-only surface; GLES 3 wants the draw buffers said explicitly.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The order matters: the shadow map comes before the cameras that sample it, the interface is
// prepared before the cameras because they draw its occluders, and the scaled scene reaches the
// window before the interface is drawn over it. The counters in stats_ cover one call.
void GlRenderer::Render() {
    stats_ = {};
    screenDepthReady_ = false;
    ++frame_;
    const int quality = QualitySettings::GetQualityLevel();

    // This local copy is shared by the whole frame. RenderShadowMap adds the light matrix to it,
    // or turns shadows off when there is no camera.
    Sun sun = FindSun(quality);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The camera's view mirrors the image (see Camera.h): front faces arrive clockwise.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    if (sun.shadows) RenderShadowMap(sun);
    // The interface is known before the scene is drawn, so its opaque parts
    // can spare the scene the pixels they cover.
    UiRenderer::CollectAll(uiLists_);
    ui_->Prepare(uiLists_);
    stats_.interfaceOccluders = static_cast<int>(ui_->occluderQuads());

    std::vector<Camera*> cameras = Camera::allCameras();
    // Low quality has no ripples, so the camera that draws them rests.
    if (quality == QualitySettings::Low) {
        const RenderTexture* ripples = Shader::GetGlobalTexture(Ids().effectTexture);
        // The null check matters: screen cameras have a null target, so without it a missing
        // ripple texture would match and remove them all.
        std::erase_if(cameras, [ripples](const Camera* c) { return ripples && c->targetTexture == ripples; });
    }
    // Cameras of equal depth keep the order in which allCameras lists them, so overlapping views
    // do not swap between frames.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    sceneScale_ = SceneScale::scale();
    // The whole window again: the small surface's memory goes back.
    if (sceneScale_ >= 1.0f && sceneFramebuffer_) FreeSceneTarget();
    // Sizes are rounded and kept at one pixel or more: 1280 by 720 at scale 0.75 gives 960 by 540.
    // If the surface cannot be made, the scale falls back to 1 and the frame is drawn straight to
    // the window.
    if (sceneScale_ < 1.0f &&
        !EnsureSceneTarget(std::max(1, static_cast<int>(std::lround(static_cast<float>(Screen::width()) * sceneScale_))),
                           std::max(1, static_cast<int>(std::lround(static_cast<float>(Screen::height()) * sceneScale_)))))
        sceneScale_ = 1.0f;
    stats_.sceneScale = sceneScale_;
    if (sceneScale_ < 1.0f) {
        // Whatever no camera covers stays black, as on the window.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
        // glClear obeys the scissor box, so a leftover one would leave part of the surface
        // uncleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras) RenderCamera(*c, sun);
    if (sceneScale_ < 1.0f) ShowScaledScene();
    DrawInterface();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    // Every 120 frames the caches drop what is no longer in use. This comes after the drawing
    // because batches hold pointers into the mesh cache that a sweep could leave dangling.
    if (frame_ % 120 == 0) {
        meshes_.Sweep();
        textures_.Sweep(frame_);
        // Surfaces still drawn say again next frame; gone ones are forgotten.
        blankTargets_.clear();
    }
}

// The first directional light in the list is the sun and later ones are ignored. Without one, the
// Sun keeps its default values. Shadows need both High quality and a light that asks for them.
GlRenderer::Sun GlRenderer::FindSun(int quality) {
    Sun sun;
    for (const Light* l : Light::All()) {
        if (l->type != LightType::Directional) continue;
        // The light's direction points away from it, while the shaders take the vector towards it,
        // hence the sign.
        sun.toLight = -glm::normalize(l->direction());
        sun.color = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
        sun.shadows = quality == QualitySettings::High && l->shadows != LightShadows::None;
        sun.shadowStrength = std::clamp(l->shadowStrength, 0.0f, 1.0f);
        sun.shadowMapSize = ShadowMapSize(l->shadowResolution);
        break;
    }
    return sun;
}

// Draws one camera into its texture outside the usual frame, so it sets the GL state that Render
// would have set. Shadows are off because no shadow map is made for this call. A camera without a
// target texture is refused.
bool GlRenderer::DrawCameraNow(Camera& camera) {
    if (!camera.targetTexture) return false;
    Sun sun = FindSun(QualitySettings::GetQualityLevel());
    sun.shadows = false;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    RenderCamera(camera, sun);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return textures_.ColorOf(camera.targetTexture, frame_) != 0;
}

// Returns RGBA rows from bottom to top, or an empty vector when the texture has no colour surface
// to read.
std::vector<std::uint8_t> GlRenderer::ReadPixels(RenderTexture& texture) {
    const GlRenderTarget* t = textures_.ColorOf(&texture, frame_) ? textures_.Target(texture, frame_) : nullptr;
    if (!t) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

// Fits the light's view around what the main camera sees, then draws the casters into the depth
// map. The matrix is left in sun for the camera passes.
void GlRenderer::RenderShadowMap(Sun& sun) {
    const Camera* main = Camera::main();
    // Without a main camera the first listed one decides the covered area; with no camera at all,
    // shadows are turned off for the frame.
    if (!main && !Camera::allCameras().empty()) main = Camera::allCameras().front();
    if (!main) {
        sun.shadows = false;
        return;
    }
    EnsureShadowMap(sun.shadowMapSize);

    // A sphere around the near part of the main camera's view, seen from the sun.
    const float farD = std::min(main->farClipPlane, SHADOW_DISTANCE);
    Vector3 corners[8];
    int n = 0;
    // Two depths, two x and two y values fill exactly the eight corners of the view's near part.
    for (float d : {main->nearClipPlane, farD})
        for (float x : {0.0f, 1.0f})
            for (float y : {0.0f, 1.0f}) corners[n++] = main->ViewportToWorldPoint({x, y, d});
    Vector3 centre(0.0f);
    for (const Vector3& c : corners) centre += c / 8.0f;
    // A sphere keeps its size as the camera turns, so the map's coverage does not swell and
    // shrink. The radius is at least 1, which keeps the projection from collapsing.
    float radius = 1.0f;
    for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // lookAt needs an up vector that is not parallel to the line of sight, so a sun almost
    // straight overhead or below uses z.
    const Vector3 up = std::abs(sun.toLight.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // With radius 10 the eye stands 20 from the centre and the depth range is 0 to 40. The sphere
    // fills 10 to 30, so casters up to 10 units before it towards the sun still reach the map.
    const Matrix4 view = glm::lookAt(centre + sun.toLight * radius * 2.0f, centre, up);
    sun.viewProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f) * view;

    // The right and up vectors are placeholders: they serve particle quads, and none are drawn in
    // this pass.
    View v{sun.viewProj, centre + sun.toLight * radius * 2.0f, Vector3(1, 0, 0), Vector3(0, 1, 0), false};
    CollectItems(*main, v, true);
    BuildBatches(false);
    UploadInstances();

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // The clear must reach the whole map, so no scissor box may be left on.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Thin hulls and sails cast from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so that a lit surface does not shade
    // itself through rounding.
    glPolygonOffset(1.5f, 2.0f);
    GlShaderProgram& p = *programs_[static_cast<int>(GlShaderKind::ShadowDepth)];
    p.Use();
    p.Set("uLightViewProj", sun.viewProj);
    for (const Batch& b : batches_) {
        glBindVertexArray(b.mesh->vao);
        GlVertexLayout::BindInstances(instanceBuffer_, b.first * sizeof(GlInstance));
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++stats_.drawCalls;
        ++stats_.shadowDrawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

// Refills items_ with the mesh renderers this view should draw. The layer test uses the camera,
// but culling uses the view, which for shadows is the sun's box and not the camera's frustum.
void GlRenderer::CollectItems(const Camera& camera, const View& view, bool forShadows) {
    items_.clear();
    const Frustum frustum(view.viewProj);
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!camera.DrawsLayer(r->sceneObject().layer)) continue;
        if (forShadows && !r->castShadows) continue;
        const Material& m = r->sharedMaterial() ? *r->sharedMaterial() : DefaultMaterial();
        const GlShaderKind kind = GlShaders::KindFor(m.shaderName);
        const bool transparent = GlShaders::IsTransparent(m);
        // Only opaque meshes with the Lit shader cast shadows, so water and transparent things
        // leave no mark in the map.
        if (forShadows && (kind != GlShaderKind::Lit || transparent)) continue;
        // The shaded sea lights each facet at its corners.
        const GlMesh* mesh = meshes_.Get(r->mesh, kind == GlShaderKind::Water);
        // The mesh is fetched before the frustum test, so even one out of sight is uploaded here
        // the first time it is met.
        if (!mesh) continue;
        const Bounds bounds = r->worldBounds();
        if (!frustum.Sees(bounds)) {
            if (!forShadows) ++stats_.culled;
            continue;
        }
        Item it;
        it.kind = kind;
        it.mesh = mesh;
        it.texture = textures_.Get(m.mainTexture());
        it.texST = TexST(m);
        // Water carries material-wide values (deep colour, wave height) as uniforms.
        it.material = kind == GlShaderKind::Water || kind == GlShaderKind::SimpleWater ? &m : nullptr;
        // BuildBatches tells transparent items by queue number alone, so a transparent material
        // with a lower number is raised to the transparent range.
        it.queue = transparent ? std::max(m.renderQueue, Material::QUEUE_TRANSPARENT) : m.renderQueue;
        // Measured to the centre of the bounds; it orders transparent items from far to near.
        it.distance = glm::length(bounds.center - view.position);
        it.instance.model = r->transform().localToWorldMatrix();
        const Color tint = Tint(m);
        it.instance.tint = {tint.r, tint.g, tint.b, tint.a};
        it.instance.emission = Emission(m);
        items_.push_back(it);
    }
}

// Sorts items_ and folds neighbours that share all their draw state into instanced batches, laying
// their instances out in the same order. Opaque meshes A, B, A become A twice and B once, which is
// two draws. Transparent A, B, A at falling distances stay three, because merging them would break
// the far-to-near order that blending needs.
void GlRenderer::BuildBatches(bool withTransparent) {
    const auto transparent = [](const Item& i) { return i.queue >= Material::QUEUE_TRANSPARENT; };
    // What one draw call can share: two items with equal keys may differ only in their instance
    // data. A new per-draw setting must join this key, or merged items would take the first one's
    // value.
    const auto key = [](const Item& i) {
        return std::make_tuple(i.queue, static_cast<int>(i.kind), i.mesh, i.texture, i.texST.x, i.texST.y, i.texST.z,
                               i.texST.w, i.material);
    };
    std::erase_if(items_, [&](const Item& i) { return !withTransparent && transparent(i); });
    std::stable_sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
        const bool ta = transparent(a), tb = transparent(b);
        // Opaque items come before transparent ones, which RenderCamera relies on to split the
        // list at one point.
        if (ta != tb) return tb;
        if (!ta) return key(a) < key(b);
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
    batches_.clear();
    instances_.clear();
    for (const Item& i : items_) {
        if (!batches_.empty()) {
            const Batch& b = batches_.back();
            // The item's index comes from its address, which works because the loop takes
            // references into the vector's contiguous storage.
            const Item& prev = items_[&i - items_.data() - 1];
            if (key(prev) == key(i) && b.mesh == i.mesh) {
                ++batches_.back().count;
                instances_.push_back(i.instance);
                continue;
            }
        }
        // The size of instances_ is read before this item's instance is appended, so it is the
        // index of the batch's first instance.
        batches_.push_back({i.kind, i.mesh, i.texture, i.texST, i.material, transparent(i), instances_.size(), 1});
        instances_.push_back(i.instance);
    }
    // The identity instance that line and particle geometry draws with.
    instances_.push_back({Matrix4(1.0f), Vector4(1.0f), Vector4(0.0f)});
}

// Must follow BuildBatches and come before the pass's draws, since batches store offsets into this
// buffer. Replacing the whole store lets the driver hand out new memory and not wait for earlier
// draws that still read the old one.
void GlRenderer::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(GlInstance)), instances_.data(),
                 GL_STREAM_DRAW);
}

// Makes a program current and, on its first use in a pass, sends the values that hold for the
// whole pass. RenderCamera raises pass_ for each camera, which is what makes the matrices and
// light go out again. Anything that changes between batches belongs in BindMaterial.
GlShaderProgram& GlRenderer::Begin(GlShaderKind kind, const View& view, const Sun& sun) {
    GlShaderProgram& p = *programs_[static_cast<int>(kind)];
    p.Use();
    long& seen = programPass_[static_cast<int>(kind)];
    if (seen == pass_) return p;
    seen = pass_;
    p.Set("uViewProj", view.viewProj);
    p.Set("uCameraPos", view.position);
    p.Set("uTime", Time::time);
    p.Set("uToLight", sun.toLight);
    p.Set("uLightColor", sun.color);
    const Color& a = RenderSettings::ambientLight;
    p.Set("uAmbient", Vector3(a.r, a.g, a.b));
    p.Set("uShadows", view.shadows ? 1 : 0);
    p.Set("uShadowStrength", sun.shadowStrength);
    p.Set("uLightViewProj", sun.viewProj);
    int fog = 0;
    // The mode is shifted by one so that zero can mean no fog.
    if (RenderSettings::fog) fog = 1 + static_cast<int>(RenderSettings::fogMode);
    p.Set("uFogMode", fog);
    p.Set("uFogParams",
          Vector3(RenderSettings::fogDensity, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance));
    const Color& f = RenderSettings::fogColor;
    p.Set("uFogColor", Vector3(f.r, f.g, f.b));
    const bool lowQuality = QualitySettings::GetQualityLevel() == QualitySettings::Low;
    if (kind == GlShaderKind::Water) {
        p.Set("uWaterOffsetY", Shader::GetGlobalFloat(Ids().waterOffsetY));
        // Low quality keeps the sea flat and skips the ripples.
        const RenderTexture* effect = lowQuality ? nullptr : Shader::GetGlobalTexture(Ids().effectTexture);
        // A surface that RenderCamera found blank counts as no effect, which spares the lookups.
        // The ripple camera must draw before the one showing the sea, or this answer is from an
        // earlier frame.
        if (auto blank = blankTargets_.find(effect); blank != blankTargets_.end() && blank->second) effect = nullptr;
        const GLuint effectTex = effect ? textures_.ColorOf(effect, frame_) : 0;
        glActiveTexture(GL_TEXTURE0 + UNIT_EFFECT);
        glBindTexture(GL_TEXTURE_2D, effectTex);
        p.Set("uHasEffect", effectTex ? 1 : 0);
        p.Set("uEffectPos", Shader::GetGlobalVector(Ids().effectPosition));
        // An unset or zero size is raised to 0.001, so the shader never receives zero or less.
        p.Set("uEffectSize", std::max(Shader::GetGlobalFloat(Ids().effectSize), 0.001f));
    }
    return p;
}

// Sends what can change from batch to batch. These uniforms are written each time, even when
// texture is 0, because the program would otherwise keep the previous batch's values.
void GlRenderer::BindMaterial(GlShaderProgram& p, GlShaderKind kind, GLuint texture, const Vector4& texST,
                              const Material* material) {
    glActiveTexture(GL_TEXTURE0 + UNIT_MAIN);
    glBindTexture(GL_TEXTURE_2D, texture);
    p.Set("uHasTex", texture ? 1 : 0);
    p.Set("uTexST", texST);
    if ((kind == GlShaderKind::Water || kind == GlShaderKind::SimpleWater) && material) {
        const Color c = material->GetColor(Ids().color);
        const bool hasDeep = material->colors().contains(Ids().deepColor);
        // Without a _DeepColor the deep tone is a darker, bluer form of the surface colour: (0.2,
        // 0.5, 1.0) gives (0.11, 0.3, 0.8).
        const Color deep = hasDeep ? material->GetColor(Ids().deepColor) : Color(c.r * 0.55f, c.g * 0.6f, c.b * 0.8f, 1);
        p.Set("uDeepColor", deep);
        if (kind == GlShaderKind::SimpleWater) return;
        const bool lowQuality = QualitySettings::GetQualityLevel() == QualitySettings::Low;
        const bool hasHeight = material->floats().contains(Ids().waveHeight);
        // Low quality overrides even a height the material sets; otherwise a missing height takes
        // the default.
        p.Set("uWaveHeight", lowQuality ? 0.0f : hasHeight ? material->GetFloat(Ids().waveHeight) : DEFAULT_WAVE_HEIGHT);
    }
}

// Draws the batches from `from` up to but not including `to`, so an empty range draws nothing.
void GlRenderer::DrawBatches(std::size_t from, std::size_t to, const View& view, const Sun& sun) {
    for (std::size_t k = from; k < to; ++k) {
        const Batch& b = batches_[k];
        GlShaderProgram& p = Begin(b.kind, view, sun);
        BindMaterial(p, b.kind, b.texture, b.texST, b.material);
        glBindVertexArray(b.mesh->vao);
        // These GL versions have no draw call that starts at a given instance, so the instance
        // attributes are pointed at the batch's first one before each draw.
        GlVertexLayout::BindInstances(instanceBuffer_, b.first * sizeof(GlInstance));
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++stats_.drawCalls;
        stats_.instances += b.count;
    }
}

// Draws one camera: clear, opaque meshes, then blended meshes, lines and particles. The target is
// its texture, the reduced scene surface or the window. A missing target or an empty rectangle
// returns before anything is counted or cleared.
void GlRenderer::RenderCamera(Camera& camera, const Sun& sun) {
    GLuint framebuffer = 0;
    // Screen cameras draw into the scene surface while the scene is drawn small.
    const bool scaled = !camera.targetTexture && sceneScale_ < 1.0f;
    if (camera.targetTexture) {
        const GlRenderTarget* t = textures_.Target(*camera.targetTexture, frame_);
        if (!t) return;
        framebuffer = t->framebuffer;
    } else if (scaled) {
        framebuffer = sceneFramebuffer_;
    }
    Rect r = camera.pixelRect();
    if (scaled) r = {r.x * sceneScale_, r.y * sceneScale_, r.width * sceneScale_, r.height * sceneScale_};
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
    if (w <= 0 || h <= 0) return;
    ++stats_.cameras;
    ++pass_;

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, so the scissor box keeps a camera that fills part of
    // the window from wiping the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    const Color& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera.targetTexture) {
        // A scene drawn small takes the opaque interface at the window's size, once it is up on the window.
        if (!scaled) stats_.drawCalls += ui_->DrawOccluders(Screen::width(), Screen::height());
        // From here on every pixel's depth is this frame's: the interface can test against it.
        const Rect whole = camera.pixelRect();
        // Only a camera covering the window, give or take half a pixel, makes the depth usable
        // everywhere. A split view leaves the flag alone, as the pixels outside it were not
        // cleared by it.
        if (whole.x <= 0.5f && whole.y <= 0.5f && whole.x + whole.width >= static_cast<float>(Screen::width()) - 0.5f &&
            whole.y + whole.height >= static_cast<float>(Screen::height()) - 0.5f)
            screenDepthReady_ = true;
    }

    const Matrix4 toWorld = camera.cameraToWorldMatrix();
    // The first two columns of the camera-to-world matrix are its right and up directions;
    // particles use them to face the camera. Cameras drawing into a texture get no shadows.
    View view{camera.projectionMatrix() * camera.worldToCameraMatrix(), camera.transform().position(),
              glm::normalize(Vector3(toWorld[0])), glm::normalize(Vector3(toWorld[1])),
              sun.shadows && camera.targetTexture == nullptr};
    glActiveTexture(GL_TEXTURE0 + UNIT_SHADOW);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);

    CollectItems(camera, view, false);
    BuildBatches(true);
    UploadInstances();
    // With no transparent batch the search gives the end, so the opaque draw takes the whole list
    // and the blended one gets an empty range.
    const auto firstTransparent =
        std::find_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.transparent; });
    const std::size_t split = static_cast<std::size_t>(firstTransparent - batches_.begin());

    glDisable(GL_BLEND);
    DrawBatches(0, split, view, sun);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending does not thin out an opaque target: 0.5 over 1
    // stays 1, where the colour factors would give 0.75. Blended things still test depth, but with
    // writes off they do not hide each other.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(split, batches_.size(), view, sun);
    // Ribbons and particle quads may wind either way on the screen, so neither side can be culled.
    glDisable(GL_CULL_FACE);
    // Both calls are made in full before their results are combined below; joining them in one
    // condition could skip the particles.
    const bool lines = DrawLines(camera, view, sun);
    const bool particles = DrawParticles(camera, view, sun);
    // A surface left at a clear colour with no red holds no foam: the sea
    // need not read it (the ripple camera over an empty sea, in the menu).
    if (camera.targetTexture)
        blankTargets_[camera.targetTexture] = batches_.empty() && !lines && !particles && bg.r <= 0.0f;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Builds the ribbons of all visible lines in one pair of buffers, then draws each line's span with
// its own material. Must follow UploadInstances, since it rewrites the last instance slot. Returns
// whether there was a line to draw.
bool GlRenderer::DrawLines(const Camera& camera, const View& view, const Sun& sun) {
    struct Span {
        const Material* material;
        std::size_t firstIndex;
        std::size_t indexCount;
    };
    std::vector<Span> spans;
    vertices_.clear();
    indices_.clear();
    for (const LineRenderer* line : LineRenderer::All()) {
        const int n = line->positionCount();
        if (n < 2 || !camera.DrawsLayer(line->sceneObject().layer)) continue;
        const std::size_t firstIndex = indices_.size();
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        // A loop visits its first point again at the end: four points give five stations and four
        // segments.
        const int points = line->loop ? n + 1 : n;
        float travelled = 0.0f, total = 0.0f;
        for (int i = 1; i < points; ++i)
            total += glm::length(line->GetWorldPosition(i % n) - line->GetWorldPosition(i - 1));
        for (int i = 0; i < points; ++i) {
            const Vector3 p = line->GetWorldPosition(i % n);
            if (i > 0) travelled += glm::length(p - line->GetWorldPosition(i - 1));
            const bool closed = line->loop;
            const Vector3 prev = line->GetWorldPosition(i > 0 ? i - 1 : (closed ? n - 1 : 0));
            // At an open end the point serves as its own neighbour. In a loop the last station is
            // point 0 again, so the one after it is point 1, and the seam gets the same direction
            // on both sides.
            const Vector3 next = line->GetWorldPosition(i + 1 < points ? (i + 1) % n : (closed ? 1 : n - 1));
            Vector3 tangent = next - prev;
            if (glm::length(tangent) < 1e-6f) tangent = Vector3(0, 0, 1);
            // Ribbons turn to face the camera along their length.
            Vector3 side = glm::cross(tangent, view.position - p);
            // The cross product vanishes where the line runs straight at the camera, so world up
            // is tried next and then the x axis. Normalising a zero vector below would spread
            // invalid numbers into the vertices.
            if (glm::length(side) < 1e-6f) side = glm::cross(tangent, Vector3(0, 1, 0));
            if (glm::length(side) < 1e-6f) side = Vector3(1, 0, 0);
            // The fraction goes by length, not by point number: points at 0, 1 and 4 along a line
            // give 0, 0.25 and 1. If all points coincide, the point number is used to avoid
            // dividing by zero.
            const float t = total > 0.0f ? travelled / total : static_cast<float>(i) / static_cast<float>(points - 1);
            side = glm::normalize(side) * (line->WidthAt(t) * 0.5f);
            // Tiling repeats the texture by world length, while the other modes stretch it once
            // from start to end.
            const float u = line->textureMode == LineTextureMode::Tile ? travelled : t;
            GlVertex a{p - side, {}, {u, 0.0f}}, b{p + side, {}, {u, 1.0f}};
            PutColor(a, line->ColorAt(t));
            PutColor(b, line->ColorAt(t));
            vertices_.push_back(a);
            vertices_.push_back(b);
            if (i > 0) {
                // Each station adds two vertices, so k is the current pair and k - 2 the one
                // before; two triangles join them.
                const std::uint32_t k = base + static_cast<std::uint32_t>(i) * 2;
                indices_.insert(indices_.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
            }
        }
        spans.push_back({line->material ? line->material.get() : &DefaultLineMaterial(), firstIndex,
                         indices_.size() - firstIndex});
        ++stats_.lines;
    }
    if (spans.empty()) return false;
    lineGeometry_->Upload(vertices_, indices_);
    GlVertexLayout::BindInstances(instanceBuffer_, (instances_.size() - 1) * sizeof(GlInstance));
    for (const Span& s : spans) {
        GlShaderKind kind = GlShaders::KindFor(s.material->shaderName);
        // No material is handed to BindMaterial here, so the water programs would run with deep
        // colour and wave height left from another draw. Such a line is drawn unlit.
        if (kind == GlShaderKind::Water || kind == GlShaderKind::SimpleWater) kind = GlShaderKind::Unlit;
        GlShaderProgram& p = Begin(kind, view, sun);
        BindMaterial(p, kind, textures_.Get(s.material->mainTexture()), TexST(*s.material), nullptr);
        // The ribbon's colours come from the line; the material tints them.
        const Color tint = Tint(*s.material);
        const Vector4 emission = Emission(*s.material);
        // One slot serves all lines in turn. GL runs commands in order, so a line already drawn
        // keeps the tint it was drawn with.
        instances_.back() = {Matrix4(1.0f), {tint.r, tint.g, tint.b, tint.a}, emission};
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((instances_.size() - 1) * sizeof(GlInstance)),
                        sizeof(GlInstance), &instances_.back());
        glBindVertexArray(lineGeometry_->vao());
        // The start is given in bytes: a span beginning at index 12 starts at byte 48.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(s.firstIndex * sizeof(std::uint32_t)), 1);
        ++stats_.drawCalls;
    }
    return true;
}

// Gathers the particles of all visible systems into one buffer of camera-facing quads and draws
// them at once. They are not sorted by distance. Returns whether there was a particle to draw.
bool GlRenderer::DrawParticles(const Camera& camera, const View& view, const Sun& sun) {
    vertices_.clear();
    indices_.clear();
    // Low quality draws every other particle: the model still simulates them all.
    const int stride = QualitySettings::GetQualityLevel() == QualitySettings::Low ? 2 : 1;
    for (const ParticleSystem* ps : ParticleSystem::All()) {
        if (ps->particleCount() == 0 || !camera.DrawsLayer(ps->sceneObject().layer)) continue;
        // Local particles move with their object and need its matrix; the others are taken as
        // world positions already.
        const bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
        const Matrix4 toWorld = local ? ps->transform().localToWorldMatrix() : Matrix4(1.0f);
        const auto particles = ps->particles();
        for (std::size_t i = 0; i < particles.size(); i += static_cast<std::size_t>(stride)) {
            const Particle& q = particles[i];
            const Vector3 centre = Vector3(toWorld * Vector4(q.position, 1.0f));
            const float half = q.size * 0.5f;
            // Fades out over the last third of its life.
            const float left = q.lifetime > 0.0f ? (q.lifetime - q.age) / q.lifetime : 0.0f;
            Color c = q.color;
            // With a lifetime of 3 and an age of 2.5, one sixth is left, which times 3 gives half
            // the alpha. A lifetime of zero or less makes the particle fully transparent.
            c.a *= std::clamp(left * 3.0f, 0.0f, 1.0f);
            // The size is applied in world units along the camera's axes, so an object's scale
            // moves its local particles but does not enlarge them.
            const Vector3 r = view.right * half, u = view.up * half;
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            const Vector3 corners[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
            const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                GlVertex v{corners[k], {}, uvs[k]};
                PutColor(v, c);
                vertices_.push_back(v);
            }
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            ++stats_.particles;
        }
    }
    if (indices_.empty()) return false;
    particleGeometry_->Upload(vertices_, indices_);
    GlShaderProgram& p = Begin(GlShaderKind::Particle, view, sun);
    BindMaterial(p, GlShaderKind::Particle, 0, Vector4(1, 1, 0, 0), nullptr);
    // DrawLines may have left a line's tint in this slot, so it is set back to plain white and no
    // emission.
    instances_.back() = {Matrix4(1.0f), Vector4(1.0f), Vector4(0.0f)};
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((instances_.size() - 1) * sizeof(GlInstance)),
                    sizeof(GlInstance), &instances_.back());
    glBindVertexArray(particleGeometry_->vao());
    GlVertexLayout::BindInstances(instanceBuffer_, (instances_.size() - 1) * sizeof(GlInstance));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr, 1);
    ++stats_.drawCalls;
    return true;
}

// Draws the collected interface onto the window. World-space lists need the main camera's matrix,
// so a null matrix is passed when there is no main camera or it draws into a texture.
void GlRenderer::DrawInterface() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Camera* main = Camera::main();
    const bool world = main && !main->targetTexture;
    const Matrix4 viewProj = world ? main->projectionMatrix() * main->worldToCameraMatrix() : Matrix4(1.0f);
    for (const UiDrawList& l : uiLists_) stats_.interfaceQuads += static_cast<int>(l.quads.size());
    stats_.interfaceDrawCalls =
        ui_->Draw(uiLists_, Screen::width(), Screen::height(), world ? &viewProj : nullptr, screenDepthReady_, textures_,
                  frame_);
    stats_.drawCalls += stats_.interfaceDrawCalls;
}

// Reads the back buffer, so it must be called after Render and before the window swaps, when those
// contents become undefined. Rows come back top first.
std::vector<std::uint8_t> GlRenderer::ReadScreen(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return FlipRows(std::move(pixels), width, height);
}

// Leaves the rows bottom first, the order VideoRecorder::AddFrame takes, and reuses the caller's
// vector so that repeated frames of one size need no new memory.
void GlRenderer::ReadScreenInto(int width, int height, std::vector<std::uint8_t>& pixels) const {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

// Like ReadPixels but with the top row first; an empty result is passed on. The flip goes by the
// texture's own size, which must agree with the size of the surface that was read.
std::vector<std::uint8_t> GlRenderer::ReadTarget(RenderTexture& texture) {
    std::vector<std::uint8_t> pixels = ReadPixels(texture);
    if (pixels.empty()) return pixels;
    return FlipRows(std::move(pixels), texture.width(), texture.height());
}

}  // namespace wl
