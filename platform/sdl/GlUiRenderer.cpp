/*
 * Draws the interface's quads from one vertex buffer, with an optional depth-only pass that lets
 * opaque quads hide what lies behind them. Prepare turns the draw lists into vertices, occluder
 * corners and a start offset per list; DrawOccluders then lays the occluders into the depth buffer
 * ahead of the scene, and Draw goes through the batches. Draw must get the same lists as the last
 * Prepare, since it finds their quads by the stored offsets. Both vertex arrays share one index
 * buffer that grows on demand.
 */
#include "platform/sdl/GlUiRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/sdl/GlTextureCache.h"

namespace wl {

namespace {
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

// Locations 0, 1 and 2 must match the attribute setup in Create.
const char* GlUiRenderer::VertexSource() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";
}

// Opaque quads into the depth buffer only, so the scene drawn next, and the
// quads before them, skip what they will cover.
const char* GlUiRenderer::OccluderVertexSource() {
    // Uses the same position expression as VertexSource, because an occluding quad is later tested
    // against the depth it wrote here itself.
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * vec4(aPosition, 1.0); }
)";
}

const char* GlUiRenderer::OccluderFragmentSource() {
    return R"(#version 330 core
void main() {}
)";
}

// Sprites are tinted textures; glyphs keep their distance in alpha (an
// alpha texture's one channel, which samples as red), and the edge (moved by face dilation and weight) is smoothed over about a pixel.
const char* GlUiRenderer::FragmentSource() {
    // UNSAMPLED_UV has to lie below -500 for the first branch to catch it; testing at half the
    // marker leaves room for interpolation error. For text, a distance of exactly uEdge gives
    // alpha 0.5, and the lower clamp on w keeps the two smoothstep limits apart where the distance
    // is flat.
    return R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uText;
uniform int uAlphaInRed;
uniform float uEdge;
// Quads over all-white opaque texels carry this texture coordinate: their
// colour is the vertex colour, with no sampling.
const float UNSAMPLED = -1000.0;
void main() {
    if (vUv.x < UNSAMPLED * 0.5) {
        fragColor = vColor;
    } else if (uText != 0) {
        vec4 texel = texture(uTexture, vUv);
        float d = uAlphaInRed != 0 ? texel.r : texel.a;
        float w = clamp(fwidth(d) * 0.75, 0.002, 0.25);
        float a = smoothstep(uEdge - w, uEdge + w, d);
        fragColor = vec4(vColor.rgb, vColor.a * a);
    } else {
        fragColor = uHasTexture != 0 ? texture(uTexture, vUv) * vColor : vColor;
    }
    if (fragColor.a <= 0.002) discard;
}
)";
}

// Needs a current GL context. Returns null as soon as one program fails to build, before any
// buffer is made.
std::unique_ptr<GlUiRenderer> GlUiRenderer::Create(std::string& error) {
    std::unique_ptr<GlUiRenderer> r(new GlUiRenderer());
    r->program_ = GlShaderProgram::Build("Interface", VertexSource(), FragmentSource(), error);
    if (!r->program_) return nullptr;
    r->program_->Use();
    // Uniform values stay with the program, so unit 0 is set once here and Draw only binds
    // textures to that unit.
    r->program_->Set("uTexture", 0);
    r->occluderProgram_ =
        GlShaderProgram::Build("Interface occluders", OccluderVertexSource(), OccluderFragmentSource(), error);
    if (!r->occluderProgram_) return nullptr;
    glUseProgram(0);
    glGenVertexArrays(1, &r->vao_);
    glGenBuffers(1, &r->vertexBuffer_);
    glGenBuffers(1, &r->indexBuffer_);
    glBindVertexArray(r->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->vertexBuffer_);
    constexpr GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, color)));
    // The index buffer binding belongs to the vertex array that is bound, so it is made once for
    // each of the two arrays.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->indexBuffer_);
    glGenVertexArrays(1, &r->occluderVao_);
    glGenBuffers(1, &r->occluderBuffer_);
    glBindVertexArray(r->occluderVao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->occluderBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->indexBuffer_);
    glBindVertexArray(0);
    return r;
}

GlUiRenderer::~GlUiRenderer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &occluderVao_);
    glDeleteBuffers(1, &occluderBuffer_);
}

// Writes corners 0, 1, 2 and 2, 3, 0 for each quad, so quad 1 gives 4, 5, 6, 6, 7, 4. The pattern
// does not depend on the quads' contents, so a larger buffer serves smaller counts, and doubling
// avoids a refill for each small growth. The caller must first bind the vertex array it will draw
// with, because the bind below changes whichever array is current.
void GlUiRenderer::EnsureIndices(std::size_t quads) {
    if (quads <= indexQuads_) return;
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(indexQuads_ * 6);
    for (std::uint32_t q = 0; q < indexQuads_; ++q) {
        const std::uint32_t b = q * 4;
        indices.insert(indices.end(), {b, b + 1, b + 2, b + 2, b + 3, b});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

// Copies the quads end to end, four vertices each, and edits only the copies: overlay quads get a
// depth, and those over plain white texels get the marker uv. World-space quads keep their own
// positions and uvs.
void GlUiRenderer::Prepare(const std::vector<UiDrawList>& lists) {
    vertices_.clear();
    occluders_.clear();
    firstVertex_.clear();
    // Overlay quads get depths by draw order, later ones nearer, all in front
    // of the scene: an opaque quad then hides what is drawn before it, the
    // scene and other quads alike, and nothing drawn after it.
    std::size_t overlayQuads = 0;
    std::size_t lastWorld = 0;  // one past the last world-space list
    for (std::size_t li = 0; li < lists.size(); ++li) {
        if (lists[li].worldSpace)
            lastWorld = li + 1;
        else
            overlayQuads += lists[li].quads.size();
    }
    std::size_t order = 0;
    for (std::size_t li = 0; li < lists.size(); ++li) {
        const UiDrawList& l = lists[li];
        // Counted in vertices; a list without quads still adds an entry, which keeps the indices
        // in step with lists.
        firstVertex_.push_back(vertices_.size());
        for (const UiQuad& q : l.quads) vertices_.insert(vertices_.end(), q.v.begin(), q.v.end());
        if (l.worldSpace) continue;
        for (std::size_t k = 0; k < l.quads.size(); ++k) {
            // With three overlay quads this runs 0.25, 0.5, 0.75, giving window depths of 0.75,
            // 0.5 and 0.25 times OVERLAY_DEPTH. The added one keeps the last quad off the near
            // plane.
            const double along = static_cast<double>(++order) / static_cast<double>(overlayQuads + 1);
            // The overlay projection maps z to window depth (1 - z) / 2.
            const auto z = static_cast<float>(1.0 - 2.0 * OVERLAY_DEPTH * (1.0 - along));
            for (int c = 0; c < 4; ++c) vertices_[firstVertex_.back() + k * 4 + c].position.z = z;
        }
        // A world-space canvas drawn later must not be hidden by these.
        const bool mayHide = li >= lastWorld;
        for (const UiBatch& b : l.batches) {
            // Text and untextured batches are left out of the occluders; that costs only a missed
            // saving, as they still draw normally.
            if (b.material != UiMaterial::Sprite || !b.texture) continue;
            for (std::size_t k = b.firstQuad; k < b.firstQuad + b.quadCount; ++k) {
                const UiQuad& q = l.quads[k];
                const TexelFill fill = texels_.Of(*b.texture, q);
                if (fill == TexelFill::Mixed) continue;
                // Taken after the depth loop, so the positions copied to occluders_ carry the same
                // depth that Draw will use.
                UiVertex* v = &vertices_[firstVertex_.back() + k * 4];
                // White texels multiply the vertex colour by one, so skipping the lookup does not
                // change the picture.
                if (fill == TexelFill::OpaqueWhite)
                    for (int c = 0; c < 4; ++c) v[c].uv = Vector2(UNSAMPLED_UV);
                // A clipped quad may show less than its rectangle; it hides nothing.
                const bool solid =
                    std::all_of(q.v.begin(), q.v.end(), [](const UiVertex& u) { return u.color.a >= 1.0f; });
                if (solid && !b.clipped && mayHide)
                    for (int c = 0; c < 4; ++c) occluders_.push_back(v[c].position);
            }
        }
    }
}

// Returns the number of draw calls. GL writes depth only while the depth test is enabled, and this
// method does not enable it, so the caller must; any depth clear has to come before this call, not
// after it.
int GlUiRenderer::DrawOccluders(int screenWidth, int screenHeight) {
    if (occluders_.empty()) return 0;
    glBindVertexArray(occluderVao_);
    EnsureIndices(occluders_.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, occluderBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(occluders_.size() * sizeof(Vector3)), occluders_.data(),
                 GL_STREAM_DRAW);
    occluderProgram_->Use();
    // Must match the overlay matrix in Draw. This form of ortho negates z, so 1 is nearest, as the
    // depths from Prepare assume.
    occluderProgram_->Set("uMatrix", glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f,
                                                static_cast<float>(screenHeight)));
    // The caller's viewport may differ from the screen, so it is saved here and put back at the
    // end.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, screenWidth, screenHeight);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(occluders_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    glEnable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return 1;
}

// Returns the number of draw calls. With a null worldViewProj, world-space lists are left out.
// Pass occludersInDepth as true only when the depth buffer in use holds what DrawOccluders wrote;
// otherwise overlays are drawn untested, on top of what is there.
int GlUiRenderer::Draw(const std::vector<UiDrawList>& lists, int screenWidth, int screenHeight,
                       const Matrix4* worldViewProj, bool occludersInDepth, GlTextureCache& textures, long frame) {
    if (vertices_.empty()) return 0;

    glBindVertexArray(vao_);
    EnsureIndices(vertices_.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    program_->Use();
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha adds up with a source factor of one: 0.5 over an opaque pixel gives 0.5 + 0.5 = 1,
    // where the colour factors would give 0.75 and leave the target partly clear.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glViewport(0, 0, screenWidth, screenHeight);

    const Matrix4 overlay = glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight));
    int draws = 0;
    for (std::size_t li = 0; li < lists.size(); ++li) {
        const UiDrawList& l = lists[li];
        if (l.worldSpace && !worldViewProj) continue;
        program_->Set("uMatrix", l.worldSpace ? *worldViewProj : overlay);
        // World-space canvases hide behind the scene; overlays sit on top of
        // it, and behind the opaque overlay quads drawn after them.
        if (l.worldSpace || occludersInDepth) {
            glEnable(GL_DEPTH_TEST);
            // Less-or-equal lets an occluding quad pass against its own depth; a strict test would
            // reject it.
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        for (const UiBatch& b : l.batches) {
            if (b.quadCount == 0) continue;
            // The frame number keeps the copy from being swept. A result of 0 makes the batch draw
            // in plain vertex colour, text included, as uText needs a texture too.
            const GLuint tex = b.texture ? textures.Get(*b.texture, frame) : 0;
            glBindTexture(GL_TEXTURE_2D, tex);
            program_->Set("uHasTexture", tex ? 1 : 0);
            const bool text = b.material != UiMaterial::Sprite && tex;
            program_->Set("uText", text ? 1 : 0);
            program_->Set("uAlphaInRed", text && b.texture->format() == TextureFormat::Alpha8 ? 1 : 0);
            program_->Set("uEdge", b.material == UiMaterial::SdfText ? b.SdfEdge() : 0.5f);
            if (b.clipped && !l.worldSpace) {
                glEnable(GL_SCISSOR_TEST);
                // Rounded outwards so partly covered pixels stay: x 10.3 with width 5.4 ends at
                // 15.7 and gives 10 to 16, a width of 6. GL rejects a negative size, hence the
                // max.
                const GLint x = static_cast<GLint>(std::floor(b.clip.x)), y = static_cast<GLint>(std::floor(b.clip.y));
                glScissor(x, y, std::max(0, static_cast<GLsizei>(std::ceil(b.clip.x + b.clip.width)) - x),
                          std::max(0, static_cast<GLsizei>(std::ceil(b.clip.y + b.clip.height)) - y));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // Batches count quads from the start of their own list: a list starting at vertex 40
            // with firstQuad 3 gives quad 13, at byte 13 * 6 * 4 = 312 of the index buffer.
            const std::size_t firstQuad = firstVertex_[li] / 4 + b.firstQuad;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                           Offset(firstQuad * 6 * sizeof(std::uint32_t)));
            ++draws;
        }
    }
    // Leaves depth test, depth writes and culling on, and blending and scissor off, whatever they
    // were before. The viewport, program and vertex array stay as set here.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    return draws;
}

}  // namespace wl
