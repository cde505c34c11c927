// The GPU copies of textures: a copy one version behind takes only the part
// the last Apply changed, and ends up as a whole upload would have left it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/render/Texture.h"
#include "platform/sdl/GlApi.h"
#include "platform/sdl/GlTextureCache.h"
#include "tests/platform/sdl/WindowTest.h"

namespace wl::test {
namespace {

class GlTextureUploads : public WindowTest {
protected:
    static constexpr int W = 37, H = 23;  // odd sides: rows and mip levels that do not divide evenly

    void SetUp() override {
        WindowTest::SetUp();
        if (!IsSkipped()) cache_.emplace();
    }
    // The copies go while the window's GL context is still there.
    void TearDown() override {
        cache_.reset();
        WindowTest::TearDown();
    }
    // Textures stay alive to the end: the cache knows those it does not own
    // by their address, which a texture made later could take over.
    std::shared_ptr<Texture> Make() { return kept_.emplace_back(std::make_shared<Texture>(W, H)); }

    std::vector<std::uint8_t> Noise() {
        std::vector<std::uint8_t> p(static_cast<std::size_t>(W) * H * 4);
        for (std::uint8_t& b : p) b = static_cast<std::uint8_t>(random_());
        return p;
    }
    // What the GPU holds at `level`, in the layout of Texture::pixels().
    static std::vector<std::uint8_t> Read(GLuint name, int level) {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }
    static GLint MinFilter(GLuint name) {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        return filter;
    }

    std::mt19937 random_{7};
    std::optional<GlTextureCache> cache_;
    std::vector<std::shared_ptr<Texture>> kept_;
};

TEST_F(GlTextureUploads, APartUploadLeavesWhatAWholeUploadWould) {
    const TextureRegion parts[] = {{3, 5, 11, 7}, {0, 0, W, 1}, {W - 1, H - 1, 1, 1}, {30, 2, 20, 40}};
    for (const bool owned : {false, true}) {
        for (const bool mipmaps : {false, true}) {
            SCOPED_TRACE(std::string(owned ? "owned" : "kept by someone else") + (mipmaps ? ", mipmapped" : ""));
            const std::shared_ptr<Texture> texture = Make();
            texture->mipmaps = mipmaps;
            long frame = 0;
            auto upload = [&](const std::shared_ptr<Texture>& t) {
                return owned ? cache_->Get(t) : cache_->Get(*t, ++frame);
            };
            ASSERT_TRUE(texture->SetPixels(Noise()));
            texture->Apply();
            const GLuint name = upload(texture);
            EXPECT_EQ(Read(name, 0), texture->pixels());
            EXPECT_EQ(MinFilter(name), mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            for (const TextureRegion& part : parts) {
                ASSERT_TRUE(texture->SetPixels(Noise(), part));
                texture->Apply(part);
                ASSERT_EQ(upload(texture), name);
                EXPECT_EQ(Read(name, 0), texture->pixels());
            }
            if (mipmaps) {
                const std::shared_ptr<Texture> whole = Make();
                ASSERT_TRUE(whole->SetPixels(texture->pixels()));
                whole->Apply();
                const GLuint fresh = upload(whole);
                for (int level = 1; level < 4; ++level) EXPECT_EQ(Read(name, level), Read(fresh, level)) << level;
            }
        }
    }
}

TEST_F(GlTextureUploads, ACopyMoreThanOneVersionBehindTakesTheWholePicture) {
    Texture& texture = *Make();
    ASSERT_TRUE(texture.SetPixels(Noise()));
    texture.Apply();
    const GLuint name = cache_->Get(texture, 1);
    // Two changes while the texture went undrawn: the copy lacks both.
    ASSERT_TRUE(texture.SetPixels(Noise(), {0, 0, 4, 4}));
    texture.Apply({0, 0, 4, 4});
    ASSERT_TRUE(texture.SetPixels(Noise(), {20, 10, 4, 4}));
    texture.Apply({20, 10, 4, 4});
    EXPECT_EQ(cache_->Get(texture, 2), name);
    EXPECT_EQ(Read(name, 0), texture.pixels());
    // A change of nothing still leaves the copy current.
    texture.Apply({5, 5, 0, 3});
    EXPECT_EQ(cache_->Get(texture, 3), name);
    EXPECT_EQ(Read(name, 0), texture.pixels());
}

}  // namespace
}  // namespace wl::test
