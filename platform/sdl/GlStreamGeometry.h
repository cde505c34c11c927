#pragma once
// Geometry rebuilt every frame on the CPU (line ribbons, particle
// billboards), streamed into buffers that are reallocated on each upload so
// the driver never waits for the previous frame's draw.
#include "platform/sdl/GlApi.h"

#include <cstdint>
#include <span>

#include "platform/sdl/GlVertexLayout.h"

namespace wl {

class GlStreamGeometry {
public:
    GlStreamGeometry();
    ~GlStreamGeometry();
    GlStreamGeometry(const GlStreamGeometry&) = delete;
    GlStreamGeometry& operator=(const GlStreamGeometry&) = delete;

    // Leaves the VAO bound.
    void Upload(std::span<const GlVertex> vertices, std::span<const std::uint32_t> indices);
    GLuint vao() const { return vao_; }

private:
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
};

}  // namespace wl
