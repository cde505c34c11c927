#pragma once
// GPU copies of the engine's textures and the surfaces of its render
// textures. Textures upload when their version moves (only the part that
// changed when the copy is one version behind) and go when the last
// holder drops them; render-texture surfaces are rebuilt when the size
// changes and freed after a while unused (the model does not tell the
// backend when one is destroyed).
#include "platform/sdl/GlApi.h"

#include <memory>
#include <unordered_map>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace wl {

struct GlRenderTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

class GlTextureCache {
public:
    // Frames a render-texture surface may go undrawn and unsampled before it is freed.
    static constexpr long UNUSED_TARGET_FRAMES = 600;

    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // 0 for a texture without pixels.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    // A texture someone else keeps alive (the interface atlases); its copy
    // goes after a while unused, since nothing says when it is destroyed.
    GLuint Get(const Texture& texture, long frame);
    // Null when the surface cannot be made complete (logged).
    const GlRenderTarget* Target(RenderTexture& texture, long frame);
    // The colour of a surface drawn before, else 0.
    GLuint ColorOf(const RenderTexture* texture, long frame);

    void Sweep(long frame);
    std::size_t textureCount() const { return textures_.size(); }
    std::size_t targetCount() const { return targets_.size(); }

private:
    // What the GPU copy holds.
    struct Held {
        int version = -1;
        int width = 0;
        int height = 0;
        bool mipmaps = false;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> owner;
        Held held;
        GLuint name = 0;
    };
    struct UnownedEntry {
        Held held;
        GLuint name = 0;
        long lastUsed = 0;
    };
    struct TargetEntry {
        GlRenderTarget gl;
        int version = -1;
        long lastUsed = 0;
    };
    static void Free(GlRenderTarget& t);
    static void Upload(const Texture& texture, GLuint name, Held& held);

    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<const RenderTexture*, TargetEntry> targets_;
    std::unordered_map<const Texture*, UnownedEntry> unowned_;
};

}  // namespace wl
