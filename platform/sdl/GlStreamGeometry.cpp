/*
 * Owns one vertex array with a vertex and an index buffer, whose layout is described once and
 * whose contents each Upload replaces whole.
 */
#include "platform/sdl/GlStreamGeometry.h"

namespace wl {

GlStreamGeometry::GlStreamGeometry() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    GlVertexLayout::DescribeVertices(true);
    // The vertex array records this binding, so it must be made while the array is bound; Upload
    // then reaches the index buffer without binding it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
}

GlStreamGeometry::~GlStreamGeometry() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void GlStreamGeometry::Upload(std::span<const GlVertex> vertices, std::span<const std::uint32_t> indices) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
}

}  // namespace wl
