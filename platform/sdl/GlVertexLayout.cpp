/*
 * Fills in the attribute state of whichever VAO is bound, so that shaders can read mesh vertices,
 * facet corners and per-instance data from separate buffers. Each pointer call records the array
 * buffer bound at that moment, so the buffer has to be bound before its describing call.
 * DescribeVertices only switches the instance attributes on; BindInstances gives them their data
 * and must run before the first instanced draw.
 */
#include "platform/sdl/GlVertexLayout.h"

#include <cstddef>

namespace wl {

namespace {
// MODEL takes four locations, 4 to 7, one for each vector of the matrix, so TINT starts at 8.
constexpr GLuint POSITION = 0, NEXT_CORNER = 1, COLOR = 2, UV = 3, MODEL = 4, TINT = 8, EMISSION = 9, CORNER_AFTER = 10;

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

void GlVertexLayout::DescribeVertices(bool hasColors) {
    constexpr GLsizei stride = sizeof(GlVertex);
    glEnableVertexAttribArray(POSITION);
    glVertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlVertex, position)));
    if (hasColors) {
        glEnableVertexAttribArray(COLOR);
        // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(GlVertex, color)));
    } else {
        // A disabled array reads the current value, which the renderer keeps white.
        glDisableVertexAttribArray(COLOR);
    }
    glEnableVertexAttribArray(UV);
    glVertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlVertex, uv)));
    // Covers locations 4 to 9; the divisor of 1 moves them on once per instance instead of once
    // per vertex.
    for (GLuint i = MODEL; i <= EMISSION; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
}

void GlVertexLayout::DescribeCorners() {
    constexpr GLsizei stride = sizeof(GlCorners);
    glEnableVertexAttribArray(NEXT_CORNER);
    glVertexAttribPointer(NEXT_CORNER, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlCorners, next)));
    glEnableVertexAttribArray(CORNER_AFTER);
    glVertexAttribPointer(CORNER_AFTER, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GlCorners, after)));
}

void GlVertexLayout::BindInstances(GLuint buffer, std::size_t byteOffset) {
    constexpr GLsizei stride = sizeof(GlInstance);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Adding byteOffset here lets one buffer hold many batches: an offset of ten GlInstance sizes
    // makes instance 0 read the eleventh record.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(MODEL + c, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(byteOffset + offsetof(GlInstance, model) + c * sizeof(Vector4)));
    glVertexAttribPointer(TINT, 4, GL_FLOAT, GL_FALSE, stride, Offset(byteOffset + offsetof(GlInstance, tint)));
    glVertexAttribPointer(EMISSION, 4, GL_FLOAT, GL_FALSE, stride, Offset(byteOffset + offsetof(GlInstance, emission)));
}

}  // namespace wl
