#include "platform/sdl/GlUiRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/sdl/GlTextureCache.h"

namespace wl {

namespace {
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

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

// Sprites are tinted textures; glyphs keep their distance in alpha, and the
// edge (moved by face dilation and weight) is smoothed over about a pixel.
const char* GlUiRenderer::FragmentSource() {
    return R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uText;
uniform float uEdge;
void main() {
    if (uText != 0) {
        float d = texture(uTexture, vUv).a;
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

std::unique_ptr<GlUiRenderer> GlUiRenderer::Create(std::string& error) {
    std::unique_ptr<GlUiRenderer> r(new GlUiRenderer());
    r->program_ = GlShaderProgram::Build("Interface", VertexSource(), FragmentSource(), error);
    if (!r->program_) return nullptr;
    r->program_->Use();
    r->program_->Set("uTexture", 0);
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->indexBuffer_);
    glBindVertexArray(0);
    return r;
}

GlUiRenderer::~GlUiRenderer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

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

int GlUiRenderer::Draw(const std::vector<UiDrawList>& lists, int screenWidth, int screenHeight,
                       const Matrix4* worldViewProj, GlTextureCache& textures, long frame) {
    vertices_.clear();
    std::vector<std::size_t> firstVertex;
    for (const UiDrawList& l : lists) {
        firstVertex.push_back(vertices_.size());
        for (const UiQuad& q : l.quads) vertices_.insert(vertices_.end(), q.v.begin(), q.v.end());
    }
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glViewport(0, 0, screenWidth, screenHeight);

    const Matrix4 overlay = glm::ortho(0.0f, static_cast<float>(screenWidth), 0.0f, static_cast<float>(screenHeight));
    int draws = 0;
    for (std::size_t li = 0; li < lists.size(); ++li) {
        const UiDrawList& l = lists[li];
        if (l.worldSpace && !worldViewProj) continue;
        program_->Set("uMatrix", l.worldSpace ? *worldViewProj : overlay);
        // World-space canvases hide behind the scene; overlays sit on top of it.
        if (l.worldSpace)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        for (const UiBatch& b : l.batches) {
            if (b.quadCount == 0) continue;
            const GLuint tex = b.texture ? textures.Get(*b.texture, frame) : 0;
            glBindTexture(GL_TEXTURE_2D, tex);
            program_->Set("uHasTexture", tex ? 1 : 0);
            const bool text = b.material != UiMaterial::Sprite && tex;
            program_->Set("uText", text ? 1 : 0);
            program_->Set("uEdge", b.material == UiMaterial::SdfText ? b.SdfEdge() : 0.5f);
            if (b.clipped && !l.worldSpace) {
                glEnable(GL_SCISSOR_TEST);
                const GLint x = static_cast<GLint>(std::floor(b.clip.x)), y = static_cast<GLint>(std::floor(b.clip.y));
                glScissor(x, y, std::max(0, static_cast<GLsizei>(std::ceil(b.clip.x + b.clip.width)) - x),
                          std::max(0, static_cast<GLsizei>(std::ceil(b.clip.y + b.clip.height)) - y));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            const std::size_t firstQuad = firstVertex[li] / 4 + b.firstQuad;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                           Offset(firstQuad * 6 * sizeof(std::uint32_t)));
            ++draws;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    return draws;
}

}  // namespace wl
