/*
 * Keeps GL textures and framebuffers in step with the engine's objects, making them on first use
 * and refreshing them when a version moves. Three maps keyed by object address hold them: shared
 * textures, whose weak owner tells when they die, and unowned textures and render surfaces, which
 * carry the frame of their last use instead. Both Get overloads go through Upload, Target builds
 * the surfaces that ColorOf hands out for sampling, and Sweep drops what has died or gone unused.
 */
#include "platform/sdl/GlTextureCache.h"

#include "engine/base/Log.h"

namespace wl {

// Has to run while the GL context is still current, so the cache must go before the context does.
GlTextureCache::~GlTextureCache() {
    for (auto& [t, e] : textures_) glDeleteTextures(1, &e.name);
    for (auto& [t, e] : targets_) Free(e.gl);
    for (auto& [t, e] : unowned_) glDeleteTextures(1, &e.name);
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->hasPixels()) return 0;
    auto it = textures_.find(texture.get());
    // A new texture can be allocated at the address of a dead one before Sweep has run. The old
    // owner then locks to null, which differs from the caller's texture, so the stale copy is
    // deleted instead of being shown for the new one.
    if (it != textures_.end() && it->second.owner.lock() != texture) {
        glDeleteTextures(1, &it->second.name);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) {
        TextureEntry e{texture, {}, 0};
        glGenTextures(1, &e.name);
        it = textures_.emplace(texture.get(), e).first;
    }
    TextureEntry& e = it->second;
    if (e.held.version != texture->version()) {
        Upload(*texture, e.name, e.held);
        texture->nativeHandle = e.name;
    }
    return e.name;
}

GLuint GlTextureCache::Get(const Texture& texture, long frame) {
    if (!texture.hasPixels()) return 0;
    UnownedEntry& e = unowned_[&texture];
    e.lastUsed = frame;
    if (!e.name) glGenTextures(1, &e.name);
    // With no owner to compare, the size helps to tell apart a texture that now lives at an old
    // address: the same version at another size still uploads.
    if (e.held.version != texture.version() || e.held.width != texture.width() || e.held.height != texture.height())
        Upload(texture, e.name, e.held);
    return e.name;
}

void GlTextureCache::Upload(const Texture& texture, GLuint name, Held& held) {
    const int w = texture.width(), h = texture.height();
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows have no padding; under GL's default alignment of 4, an alpha row 5 pixels wide would be
    // read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows run bottom to top in the model, as GL expects.
    const std::uint8_t* pixels = texture.pixels().data();
    const bool stored = held.version >= 0 && held.width == w && held.height == h && held.mipmaps == texture.mipmaps;
    // An alpha texture keeps its one byte a pixel on the GPU too, in red.
    const bool alpha = texture.format() == TextureFormat::Alpha8;
    const GLenum format = alpha ? GL_RED : GL_RGBA;
    if (!stored) {
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    } else {
        // One version behind, the copy lacks only what the last Apply changed.
        const TextureRegion r = held.version == texture.version() - 1 ? texture.lastChange() : texture.whole();
        // An empty change copies nothing, but the new version is still recorded below, so the next
        // call does not come back here.
        if (!r.empty()) {
            // The rectangle is cut from full-width rows, so GL must step w pixels per row. At 4
            // bytes a pixel and 64 wide, a change at x 8, y 2 starts at byte (2 * 64 + 8) * 4 =
            // 544. The setting is global to the context and is reset after the copy, or it would
            // skew later uploads.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, format, GL_UNSIGNED_BYTE,
                            pixels + (static_cast<std::size_t>(r.y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(r.x)) * static_cast<std::size_t>(texture.bytesPerPixel()));
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        }
    }
    held = {texture.version(), w, h, texture.mipmaps};
    const bool point = texture.filterMode == FilterMode::Point;
    if (texture.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // Without mipmaps only level 0 may count, or GL could treat the texture as incomplete; 1000 is
    // GL's default and leaves the whole chain in use.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.mipmaps ? 1000 : 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : texture.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Reuses the surface while version and size hold, and otherwise rebuilds it. The result points
// into the map and stays good until its entry is erased, though a rebuild changes what it holds. A
// build leaves framebuffer 0 bound, so the caller has to bind the result itself.
const GlRenderTarget* GlTextureCache::Target(RenderTexture& texture, long frame) {
    TargetEntry& e = targets_[&texture];
    e.lastUsed = frame;
    if (e.gl.framebuffer && e.version == texture.version() && e.gl.width == texture.width() &&
        e.gl.height == texture.height())
        return &e.gl;
    Free(e.gl);
    e.version = texture.version();
    GlRenderTarget& t = e.gl;
    t.width = texture.width();
    t.height = texture.height();
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Null data allocates storage with undefined contents, so the first pass into it has to clear
    // or cover it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (texture.depth() > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("renderer: cannot make a " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                   " surface for render texture '" + texture.name + "'");
        // Erasing the entry makes ColorOf give 0 and lets the next Target call try again. Both e
        // and t refer into that entry and must not be touched afterwards.
        Free(t);
        targets_.erase(&texture);
        return nullptr;
    }
    texture.nativeHandle = t.color;
    return &t;
}

// Looks up without creating an entry. Sampling counts as use, so a surface drawn once and then
// only read is not swept.
GLuint GlTextureCache::ColorOf(const RenderTexture* texture, long frame) {
    auto it = targets_.find(texture);
    if (it == targets_.end()) return 0;
    it->second.lastUsed = frame;
    return it->second.gl.color;
}

// Resets the struct too, so a second call does nothing and Target sees framebuffer 0 and rebuilds.
void GlTextureCache::Free(GlRenderTarget& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

// The frame must be the same rising counter that Get, Target and ColorOf receive: with a limit of
// 600, a surface last used in frame 100 goes at frame 700. Erase returns the next iterator, so the
// loops step forward themselves only past entries they keep.
void GlTextureCache::Sweep(long frame) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = unowned_.begin(); it != unowned_.end();) {
        if (frame - it->second.lastUsed >= UNUSED_TARGET_FRAMES) {
            glDeleteTextures(1, &it->second.name);
            it = unowned_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (frame - it->second.lastUsed >= UNUSED_TARGET_FRAMES) {
            Free(it->second.gl);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace wl
