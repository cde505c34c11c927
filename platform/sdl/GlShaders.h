#pragma once
// The built-in GLSL programs of the renderer and which one draws a material.
// Sources keep to what OpenGL 3.3 core, OpenGL ES 3 and WebGL 2 all accept,
// so a browser build needs only a different version line.
#include <string>
#include <string_view>

namespace wl {

class Material;

enum class GlShaderKind {
    Lit,          // flat-shaded low-poly surfaces: sun, ambient, shadows, fog
    Unlit,        // colour and texture as they are, plus fog
    Particle,     // soft round billboards
    Water,        // the sea: waves scrolled by "_WaterOffsetY", ripples from "_GlobalEffectRT"
    SimpleWater,  // the cheap sea: the same colours, flat, scrolled by the material's texture offset
    ShadowDepth,  // depth from the sun, for the shadow map
    Count
};

struct GlShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
};

class GlShaders {
public:
    static GlShaderSource Source(GlShaderKind kind);
    // By the material's shader name; unknown names draw lit.
    static GlShaderKind KindFor(std::string_view shaderName);
    // Blended and drawn after the opaque pass, far to near.
    static bool IsTransparent(const Material& material);
};

}  // namespace wl
