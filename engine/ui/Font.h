#pragma once
// A TrueType font: exact glyph metrics for layout and wrapping, and a
// signed-distance glyph atlas for drawing, built with ASCII and Latin-1 the
// first time a text is drawn; any other glyph joins it when first drawn,
// while there is room, and one the font lacks shows as the font's box. The interface font is DejaVu Sans from
// Debian's fonts-dejavu-core; when the file is missing the game says so
// once, at start, and measures text with a stand-in so play goes on.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/math/Vector.h"

namespace wl {

class Texture;
struct TextureRegion;

struct GlyphInfo {
    Vector2 uvMin{0.0f};
    Vector2 uvMax{0.0f};
    // Bottom-left of the glyph's quad relative to the pen on the baseline, and
    // its size, in atlas pixels (scale by fontSize / ATLAS_PIXEL_SIZE).
    Vector2 offset{0.0f};
    Vector2 size{0.0f};
};

class Font {
public:
    static constexpr const char* DEFAULT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float ATLAS_PIXEL_SIZE = 48.0f;
    static constexpr int SDF_PADDING = 6;
    static constexpr int ATLAS_SIZE = 1024;

    // Null, with an error in the log, when the file is missing, damaged or
    // not a font: its tables are checked against its size before use.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The same from a font file's bytes; `name` stands for it in errors.
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> bytes, const std::string& name);
    // The interface font; the stand-in when it could not be loaded.
    static Font& Default();
    static std::shared_ptr<Font> DefaultShared();
    // Where Default() loads from (tests point it elsewhere).
    static void SetDefaultPath(std::string path);

    // A stand-in with fixed metrics and no glyphs.
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False for the stand-in.
    bool valid() const;
    const std::string& path() const;

    float Advance(char32_t codepoint, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;
    bool HasGlyph(char32_t codepoint) const;

    // Atlas entry of a codepoint, drawn into the atlas when first asked for
    // (the font's box when it has no such glyph or the atlas is full); null
    // for the stand-in. Builds the atlas on first use.
    const GlyphInfo* Glyph(char32_t codepoint);
    const Texture* atlasTexture();
    // Starts building the atlas on a thread of its own, for a scene to come
    // that draws text (the menu, while the intro plays); the first use waits
    // for it. Metrics may be asked meanwhile.
    void PrepareAtlas();

    WL_STATICS_RESET(Font);

private:
    struct Impl;
    // Waits for an atlas being prepared, else builds it now.
    void EnsureAtlas();
    static void BuildAtlas(Impl& f, std::vector<std::string>& errors);
    // Draws `glyph` into the atlas under `key`; false when it is too big or the atlas is full.
    static bool PlaceGlyph(Impl& f, char32_t key, int glyph, std::vector<std::string>& errors,
                           TextureRegion* placed);
    std::unique_ptr<Impl> impl_;

    static inline std::shared_ptr<Font> default_;
    static inline std::string defaultPath_ = DEFAULT_PATH;
};

}  // namespace wl
