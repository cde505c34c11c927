#pragma once
// An off-screen surface a camera can draw into (the water reflection). The
// model only describes it; the backend creates the GPU side and keeps its
// handle here.
#include <cstdint>
#include <string>

namespace wl {

class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 24, std::string name = {});
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    // The backend recreates its surface when the version moves.
    void SetSize(int width, int height);
    int version() const { return version_; }

    std::string name;
    std::uintptr_t nativeHandle = 0;  // owned by the backend; 0 until it creates the surface

private:
    int width_;
    int height_;
    int depth_;
    int version_ = 0;
};

}  // namespace wl
