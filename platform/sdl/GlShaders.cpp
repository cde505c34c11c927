/*
 * Builds the GLSL text for the renderer's programs and picks which program a material is drawn
 * with. KindFor turns a shader name into a kind, and Source joins the version line, an optional
 * #define and the shared texts into a vertex and fragment pair. The lit, unlit, particle and both
 * sea programs use one vertex text, so they agree on attribute locations and varyings; the depth
 * program has its own small pair. The functions keep no state and can be called in any order.
 */
#include "platform/sdl/GlShaders.h"

#include "engine/render/Material.h"

namespace wl {

namespace {

// Has to be the first text of a stage, since GLSL allows only comments and blank space before
// #version; Source therefore adds a #define after it.
constexpr const char* VERSION = "#version 330 core\n";

// Per-vertex mesh data, then per-instance placement and colours: one layout
// for meshes, lines and particles, so one draw covers many objects.
constexpr const char* VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aEmission;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTexST;
uniform float uWaterOffsetY;
uniform float uWaveHeight;
uniform float uTime;
uniform vec4 uEffectPos;
uniform float uEffectSize;
uniform vec3 uCameraPos;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uDeepColor;

out vec3 vWorld;
out vec4 vColor;
out vec4 vEmission;
out vec2 vUv;
out vec4 vShadowPos;
// The sea's light, worked out once per vertex: a facet is flat, so its
// normal (and with it the sun's share) is the same at its three corners,
// and the colour band under it is linear across it. What the ambient and
// the sun give the sea's colour, and the shadow bias for the facet's slope.
out vec3 vAmbientLit;
out vec3 vSunLit;
out float vShadowBias;
// The sparkle grid and the ripple camera's picture at a water vertex:
// affine maps of the sea, so they blend across a facet exactly.
out vec2 vSparkleGrid;
out vec2 vRipple;

vec3 SeaColor(vec2 scrolled) {
    float band = sin(scrolled.y * 0.35 + sin(scrolled.x * 0.25) * 2.0);
    return mix(uDeepColor.rgb, aColor.rgb * aTint.rgb, 0.6 + 0.4 * band);
}

void LightSea(vec3 n, vec3 world, vec3 base) {
    if (dot(n, uCameraPos - world) < 0.0) n = -n;
    float facing = clamp(dot(n, uToLight), 0.0, 1.0);
    vAmbientLit = base * uAmbient;
    vSunLit = base * uLightColor * facing;
    vShadowBias = 0.002 + 0.004 * (1.0 - facing);
}

#ifdef WATER
layout(location = 1) in vec3 aNextCorner;
layout(location = 10) in vec3 aCornerAfter;

float Waves(vec2 p) {
    return sin(p.x * 0.9 + p.y * 0.45 + uTime * 1.3) * 0.55 + sin(p.y * 0.8 - p.x * 0.3 - uTime * 0.9) * 0.45;
}

// A corner of the sea's plane in the world, raised by the waves; `scrolled`
// is where it lies on the scrolling sea.
vec3 WaveCorner(vec3 local, out vec2 scrolled) {
    vec3 world = (aModel * vec4(local, 1.0)).xyz;
    vec3 d = world - aModel[3].xyz;
    scrolled = vec2(dot(d, normalize(aModel[0].xyz)), dot(d, normalize(aModel[2].xyz)) + uWaterOffsetY);
    return world + normalize(aModel[1].xyz) * Waves(scrolled) * uWaveHeight;
}
#endif

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vAmbientLit = vec3(0.0);
    vSunLit = vec3(0.0);
    vShadowBias = 0.0;
    vSparkleGrid = vec2(0.0);
    vRipple = vec2(0.0);
#ifdef SIMPLE_WATER
    // The same colour band as the shaded sea, scrolled by the material's
    // texture offset: flat, without waves, foam or sparkles.
    vec3 across = normalize(aModel[0].xyz), along = normalize(aModel[2].xyz);
    vec3 d = world.xyz - aModel[3].xyz;
    LightSea(cross(along, across), world.xyz, SeaColor(vec2(dot(d, across), dot(d, along) + uTexST.w)));
#endif
#ifdef WATER
    vec2 scrolled, unused;
    world.xyz = WaveCorner(aPosition, scrolled);
    vec3 next = WaveCorner(aNextCorner, unused), after = WaveCorner(aCornerAfter, unused);
    LightSea(normalize(cross(next - world.xyz, after - world.xyz)), world.xyz, SeaColor(scrolled));
    vSparkleGrid = scrolled * vec2(0.9, 0.6);
    vec3 e = world.xyz - uEffectPos.xyz;
    vRipple = vec2(dot(e, normalize(aModel[0].xyz)), dot(e, normalize(aModel[2].xyz))) / (2.0 * uEffectSize) + 0.5;
#endif
    vWorld = world.xyz;
    vColor = aColor * aTint;
    vEmission = aEmission;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vShadowPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Put before each fragment main except the depth one. ShadowWithBias gives 1, fully lit, when
// shadows are off or the point lies outside the shadow map; with a strength of 0.6 a fully
// shadowed point keeps 0.4 of the sun. The bias grows from 0.002 facing the sun to 0.006 edge-on,
// where depth changes fastest across a texel. Fog mode 1 is linear: with y = 10 and z = 50, a
// distance of 30 keeps half the colour. Mode 2 is exponential, and other non-zero modes are
// squared exponential.
constexpr const char* FRAGMENT_COMMON = R"(
in vec3 vWorld;
in vec4 vColor;
in vec4 vEmission;
in vec2 vUv;
in vec4 vShadowPos;
out vec4 fragColor;

uniform vec3 uCameraPos;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform sampler2D uMainTex;
uniform int uHasTex;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowStrength;

// The face's own normal, turned towards the viewer: every surface is a flat facet.
vec3 FacetNormal() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    return dot(n, uCameraPos - vWorld) < 0.0 ? -n : n;
}

float ShadowWithBias(float bias) {
    if (uShadows == 0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
    return mix(1.0, lit, uShadowStrength);
}

float Shadow(vec3 n) { return ShadowWithBias(0.002 + 0.004 * (1.0 - clamp(dot(n, uToLight), 0.0, 1.0))); }

vec3 Lighting(vec3 albedo, vec3 n) {
    float diffuse = max(dot(n, uToLight), 0.0);
    return albedo * (uAmbient + uLightColor * diffuse * Shadow(n));
}

vec3 Fog(vec3 c) {
    if (uFogMode == 0) return c;
    float d = length(vWorld - uCameraPos);
    float f;
    if (uFogMode == 1)
        f = clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 0.0001), 0.0, 1.0);
    else if (uFogMode == 2)
        f = exp(-uFogParams.x * d);
    else
        f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
    return mix(uFogColor, c, f);
}

vec4 Albedo() {
    vec4 c = vColor;
    if (uHasTex != 0) c *= texture(uMainTex, vUv);
    return c;
}
)";

// Emission is added after the lighting, so shadow does not dim it, but before the fog, so distance
// still hides it.
constexpr const char* FRAGMENT_LIT = R"(
void main() {
    vec4 a = Albedo();
    fragColor = vec4(Fog(Lighting(a.rgb, FacetNormal()) + vEmission.rgb), a.a);
}
)";

// The sun, ambient and shadow uniforms of the common text go unused here, so a driver may drop
// them and report no location for them.
constexpr const char* FRAGMENT_UNLIT = R"(
void main() {
    vec4 a = Albedo();
    fragColor = vec4(Fog(a.rgb + vEmission.rgb), a.a);
}
)";

// Without a texture, a quad with uv from 0 to 1 becomes a soft disc: d is 0 at the centre and 1 at
// the middle of a side, alpha holds up to 0.55 and fades out at 1, so the corners, at about 1.41,
// vanish.
constexpr const char* FRAGMENT_PARTICLE = R"(
void main() {
    vec4 a = vColor;
    if (uHasTex != 0) {
        a *= texture(uMainTex, vUv);
    } else {
        float d = length(vUv * 2.0 - 1.0);
        a.a *= 1.0 - smoothstep(0.55, 1.0, d);
    }
    if (a.a <= 0.003) discard;
    fragColor = vec4(Fog(a.rgb), a.a);
}
)";

// Facets from the displaced waves, lit at their corners, crests catching the
// light, and white foam wherever the ripple camera has drawn something (the
// boat's wake, splashes).
constexpr const char* FRAGMENT_WATER = R"(
uniform sampler2D uEffectTex;
uniform int uHasEffect;
in vec3 vAmbientLit;
in vec3 vSunLit;
in float vShadowBias;
in vec2 vSparkleGrid;
in vec2 vRipple;

void main() {
    // Sparkles: a short glint in about one cell of four of a grid over the sea.
    vec2 inCell = (fract(vSparkleGrid) - 0.5) * vec2(1.0, 2.2);
    float chance = fract(sin(dot(floor(vSparkleGrid), vec2(12.9898, 78.233))) * 43758.5453);
    float sparkle = chance > 0.75 ? smoothstep(0.24, 0.12, length(inCell)) : 0.0;
    vec3 c = vAmbientLit + vSunLit * ShadowWithBias(vShadowBias) + vec3(0.35) * sparkle;
    if (uHasEffect != 0 && all(greaterThan(vRipple, vec2(0.0))) && all(lessThan(vRipple, vec2(1.0))))
        c = mix(c, vec3(1.0), clamp(texture(uEffectTex, vRipple).r, 0.0, 1.0) * 0.8);
    fragColor = vec4(Fog(c + vEmission.rgb), vColor.a);
}
)";

// The cheap sea: the shaded sea's colours and band on one flat facet, lit
// once per vertex, without shadows or the ripple picture.
constexpr const char* FRAGMENT_SIMPLE_WATER = R"(
in vec3 vAmbientLit;
in vec3 vSunLit;

void main() {
    vec3 c = vAmbientLit + vSunLit;
    if (uHasTex != 0) c *= texture(uMainTex, vUv).rgb;
    fragColor = vec4(Fog(c + vEmission.rgb), vColor.a);
}
)";

// Position and instance matrix sit at the same locations, 0 and 4, as in the main vertex text, so
// the same vertex arrays can feed both. Waves are not applied here.
constexpr const char* VERTEX_DEPTH = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Depth is written without any help from the shader. Nothing is sampled or discarded, so a
// triangle casts its whole shape.
constexpr const char* FRAGMENT_DEPTH = R"(
void main() {}
)";

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

// The order of the pieces matters: the #define must come before the text that tests it. The shared
// vertex text zeroes the sea varyings before its #ifdef blocks, so they hold defined values in the
// programs without a sea too, and each fragment text declares just those it reads.
GlShaderSource GlShaders::Source(GlShaderKind kind) {
    const std::string v = VERSION;
    const std::string common = std::string(VERSION) + FRAGMENT_COMMON;
    switch (kind) {
        case GlShaderKind::Lit: return {"Lit", v + VERTEX, common + FRAGMENT_LIT};
        case GlShaderKind::Unlit: return {"Unlit", v + VERTEX, common + FRAGMENT_UNLIT};
        case GlShaderKind::Particle: return {"Particle", v + VERTEX, common + FRAGMENT_PARTICLE};
        case GlShaderKind::Water: return {"Water", v + "#define WATER\n" + VERTEX, common + FRAGMENT_WATER};
        case GlShaderKind::SimpleWater:
            return {"SimpleWater", v + "#define SIMPLE_WATER\n" + VERTEX, common + FRAGMENT_SIMPLE_WATER};
        case GlShaderKind::ShadowDepth: return {"ShadowDepth", v + VERTEX_DEPTH, v + FRAGMENT_DEPTH};
        case GlShaderKind::Count: break;
    }
    // Three empty strings, for Count or a value outside the enum.
    return {};
}

// The first match wins, so the order of the tests is part of the result: "Simple Water" gives
// SimpleWater, and "Particle Unlit" gives Particle. With the Unlit test first, that particle would
// lose its soft disc.
GlShaderKind GlShaders::KindFor(std::string_view name) {
    if (Contains(name, "Water")) return Contains(name, "Simple") ? GlShaderKind::SimpleWater : GlShaderKind::Water;
    if (Contains(name, "Particle")) return GlShaderKind::Particle;
    // Capitals count and the place does not: "UI" matches inside a longer name, while the "ui" in
    // "Build" does not.
    if (Contains(name, "Unlit") || Contains(name, "Sprite") || Contains(name, "UI")) return GlShaderKind::Unlit;
    return GlShaderKind::Lit;
}

// The threshold lies halfway between the two queue values; if they were 2000 and 3000, a queue of
// 2500 or more would blend. A name with "Transparent" or "Fade" is enough by itself, whatever the
// queue.
bool GlShaders::IsTransparent(const Material& material) {
    const std::string_view name = material.shaderName;
    return material.renderQueue >= (Material::QUEUE_OPAQUE + Material::QUEUE_TRANSPARENT) / 2 ||
           Contains(name, "Transparent") || Contains(name, "Fade");
}

}  // namespace wl
