#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/TrueTypeCheck.h"

namespace wl {

namespace {
// The stand-in's metrics, as fractions of the font size.
constexpr float STAND_IN_ADVANCE = 0.55f;
constexpr float STAND_IN_ASCENT = 0.8f;
constexpr float STAND_IN_DESCENT = -0.2f;
// Interface fonts are well under a megabyte; a file this big is not one.
constexpr std::uintmax_t MAX_FILE_BYTES = 8u << 20;
// A glyph's atlas box beyond this many pixels a side is damage, not a letter.
constexpr int MAX_GLYPH_PIXELS = 2 * static_cast<int>(Font::ATLAS_PIXEL_SIZE);
// Outline points drawn into the atlas (DejaVu Sans needs about 3,500): each
// costs a pass over its glyph's pixels, so a font built to be slow stops here.
constexpr int MAX_ATLAS_POINTS = 32768;
}  // namespace

struct Font::Impl {
    std::string path;
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float unitScale = 0.0f;  // em units to pixels at size 1
    int ascent = 0, descent = 0, lineGap = 0;
    std::array<int, 256> latinAdvance{};
    std::unique_ptr<Texture> atlas;
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    // Building the atlas ahead of its first use: only it touches the atlas
    // and the glyphs until joined; its errors are logged on joining.
    std::thread builder;
    std::vector<std::string> builderErrors;
    // Where the next glyph goes: shelves filled left to right, bottom up.
    int penX = 1, penY = 1, shelf = 0, points = 0;
    bool full = false;

    // The font's glyph of a codepoint, 0 for none. stb_truetype's character
    // maps can name glyphs the font does not have; those count as none.
    int GlyphIndex(char32_t cp) const {
        // Tested before the cast to int, where a value such as 0xFFFFFFFF would turn negative.
        if (cp > 0x10FFFF) return 0;
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        return glyph > 0 && glyph < info.numGlyphs ? glyph : 0;
    }
};

void Font::ResetStatics() {
    default_.reset();
    defaultPath_ = DEFAULT_PATH;
}

Font::Font() = default;
Font::~Font() {
    if (impl_ && impl_->builder.joinable()) impl_->builder.join();
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    // Only a regular file is opened: opening a pipe in its place would wait for a writer.
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(path, ec);
    const std::uintmax_t size = regular ? std::filesystem::file_size(path, ec) : 0;
    // `ec` also covers a size query that failed, for example because the file vanished after the
    // first check.
    if (!regular || ec) {
        Log::Error("Font file not found: " + path);
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font file cannot be read: " + path);
        return nullptr;
    }
    // Compared before the read, so a file over 8 * 1048576 = 8388608 bytes is turned down without
    // being loaded into memory.
    if (size > MAX_FILE_BYTES) {
        Log::Error("Not a usable font: " + path + " is " + std::to_string(size) + " bytes, more than a font's " +
                   std::to_string(MAX_FILE_BYTES));
        return nullptr;
    }
    std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    return FromBytes(std::move(bytes), path);
}

// The order matters: the table check comes first, and the bytes move to their final home in the
// Impl before stb_truetype takes a pointer to them. The Font is made only after all of that has
// succeeded.
std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, const std::string& name) {
    if (const std::string why = TrueTypeCheck::Check(bytes); !why.empty()) {
        Log::Error("Not a usable font: " + name + ": " + why);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->path = name;
    impl->bytes = std::move(bytes);
    if (!stbtt_InitFont(&impl->info, impl->bytes.data(), 0)) {
        Log::Error("Not a usable font: " + name + ": stb_truetype refused it");
        return nullptr;
    }
    // One em maps to one pixel here, so later calls just multiply by the size. In a font of 2048
    // units per em, an advance of 1024 at size 32 gives 1024 / 2048 * 32 = 16 pixels.
    impl->unitScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    // Caches the advances of the first 256 codepoints, sparing Advance a character map lookup for
    // them. A codepoint the font lacks gets the advance of glyph 0, the font's missing-glyph
    // shape.
    for (int cp = 0; cp < 256; ++cp) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl->info, impl->GlyphIndex(static_cast<char32_t>(cp)), &advance, &bearing);
        impl->latinAdvance[static_cast<std::size_t>(cp)] = advance;
    }
    auto font = std::make_shared<Font>();
    font->impl_ = std::move(impl);
    return font;
}

// Dropping the cached font makes the next Default() load from the new path. A reference from an
// earlier Default() must not be used after this, while a shared pointer from DefaultShared() keeps
// its font alive.
void Font::SetDefaultPath(std::string path) {
    defaultPath_ = std::move(path);
    default_.reset();
}

std::shared_ptr<Font> Font::DefaultShared() {
    if (!default_) {
        default_ = Load(defaultPath_);
        if (!default_) {
            Log::Error("The interface font " + defaultPath_ +
                       " is missing or damaged (Debian package fonts-dejavu-core); texts are measured with a stand-in and not drawn");
            default_ = std::make_shared<Font>();
        }
    }
    return default_;
}

Font& Font::Default() { return *DefaultShared(); }

bool Font::valid() const { return impl_ != nullptr; }

const std::string& Font::path() const {
    static const std::string none;
    return impl_ ? impl_->path : none;
}

float Font::Advance(char32_t cp, float size) const {
    if (!impl_) return STAND_IN_ADVANCE * size;
    int advance = 0;
    if (cp < 256) {
        advance = impl_->latinAdvance[cp];
    } else {
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, impl_->GlyphIndex(cp), &advance, &bearing);
    }
    return static_cast<float>(advance) * impl_->unitScale * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    if (!impl_) return 0.0f;
    // A font with neither kerning table has no pairs to look up, which saves two character map
    // searches per pair.
    if (!impl_->info.kern && !impl_->info.gpos) return 0.0f;
    const int k = stbtt_GetGlyphKernAdvance(&impl_->info, impl_->GlyphIndex(left), impl_->GlyphIndex(right));
    return static_cast<float>(k) * impl_->unitScale * size;
}

float Font::Ascent(float size) const {
    return impl_ ? static_cast<float>(impl_->ascent) * impl_->unitScale * size : STAND_IN_ASCENT * size;
}

float Font::Descent(float size) const {
    return impl_ ? static_cast<float>(impl_->descent) * impl_->unitScale * size : STAND_IN_DESCENT * size;
}

float Font::LineHeight(float size) const {
    if (!impl_) return (STAND_IN_ASCENT - STAND_IN_DESCENT) * size;
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->unitScale * size;
}

// Answers for the font, not the atlas: a character can be present here and still have no entry in
// Glyph().
bool Font::HasGlyph(char32_t cp) const {
    return impl_ && impl_->GlyphIndex(cp) != 0;
}

const Texture* Font::atlasTexture() {
    if (!impl_) return nullptr;
    EnsureAtlas();
    return impl_->atlas.get();
}

void Font::PrepareAtlas() {
#ifndef __EMSCRIPTEN__
    // The browser build has no threads: its atlas is built on first use.
    if (!impl_ || impl_->atlas || impl_->builder.joinable()) return;
    Impl& f = *impl_;
    f.builder = std::thread([&f] { BuildAtlas(f, f.builderErrors); });
#endif
}

void Font::EnsureAtlas() {
    Impl& f = *impl_;
    if (f.builder.joinable()) f.builder.join();
    if (!f.atlas) BuildAtlas(f, f.builderErrors);
    for (const std::string& e : f.builderErrors) Log::Error(e);
    f.builderErrors.clear();
}

namespace {
// The key of the font's own "no such glyph" box (its glyph 0), past every code point.
constexpr char32_t BOX_KEY = 0x110000;
}  // namespace

bool Font::PlaceGlyph(Impl& f, char32_t key, int glyph, std::vector<std::string>& errors, TextureRegion* placed) {
    if (f.full) return false;
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, ATLAS_PIXEL_SIZE);
    const unsigned char onEdge = 128;
    const float distanceScale = static_cast<float>(onEdge) / static_cast<float>(SDF_PADDING);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    if (x1 - x0 > MAX_GLYPH_PIXELS || y1 - y0 > MAX_GLYPH_PIXELS) return false;
    stbtt_vertex* outline = nullptr;
    f.points += stbtt_GetGlyphShape(&f.info, glyph, &outline);
    stbtt_FreeShape(&f.info, outline);
    if (f.points > MAX_ATLAS_POINTS) {
        errors.push_back("The glyphs of " + f.path + " are too detailed to draw them all");
        f.full = true;
        return false;
    }
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&f.info, scale, glyph, SDF_PADDING, onEdge, distanceScale, &w, &h, &xoff, &yoff);
    GlyphInfo info;
    if (sdf && w > 0 && h > 0) {
        if (f.penX + w + 1 > ATLAS_SIZE) {
            f.penX = 1;
            f.penY += f.shelf + 1;
            f.shelf = 0;
        }
        if (f.penY + h + 1 > ATLAS_SIZE) {
            stbtt_FreeSDF(sdf, nullptr);
            errors.push_back("The glyph atlas of " + f.path + " is full");
            f.full = true;
            return false;
        }
        const int x = f.penX, y = f.penY;
        // The bitmap's rows run top-down; the texture's bottom-up.
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const unsigned char v = sdf[row * w + col];
                if (v) f.atlas->SetPixel(x + col, y + (h - 1 - row), Color(1, 1, 1, static_cast<float>(v) / 255.0f));
            }
        const float size = static_cast<float>(ATLAS_SIZE);
        info.uvMin = {static_cast<float>(x) / size, static_cast<float>(y) / size};
        info.uvMax = {static_cast<float>(x + w) / size, static_cast<float>(y + h) / size};
        info.offset = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
        info.size = {static_cast<float>(w), static_cast<float>(h)};
        if (placed) *placed = {x, y, w, h};
        f.penX += w + 1;
        f.shelf = std::max(f.shelf, h);
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    f.glyphs[key] = info;
    return true;
}

void Font::BuildAtlas(Impl& f, std::vector<std::string>& errors) {
    // Only the glyphs' distances are read: one byte a pixel.
    f.atlas = std::make_unique<Texture>(ATLAS_SIZE, ATLAS_SIZE, "glyphs:" + f.path, TextureFormat::Alpha8);
    f.atlas->wrapMode = TextureWrapMode::Clamp;
    std::vector<char32_t> codepoints;
    for (char32_t cp = 32; cp < 127; ++cp) codepoints.push_back(cp);
    for (char32_t cp = 160; cp < 256; ++cp) codepoints.push_back(cp);
    codepoints.push_back(U'\u2026');  // the ellipsis of truncated texts
    for (char32_t cp : codepoints)
        if (const int glyph = f.GlyphIndex(cp); glyph != 0 && !PlaceGlyph(f, cp, glyph, errors, nullptr) && f.full)
            break;
    PlaceGlyph(f, BOX_KEY, 0, errors, nullptr);
    f.atlas->Apply();
}

const GlyphInfo* Font::Glyph(char32_t cp) {
    if (!impl_) return nullptr;
    EnsureAtlas();
    Impl& f = *impl_;
    if (auto it = f.glyphs.find(cp); it != f.glyphs.end()) return &it->second;
    // Any other letter a text holds (a name in another script) is drawn into
    // the atlas the first time it is asked for, while there is room; one the
    // font lacks, or that finds no room, shows as the font's box.
    std::vector<std::string> errors;
    TextureRegion placed;
    const int glyph = f.GlyphIndex(cp);
    if (glyph != 0 && PlaceGlyph(f, cp, glyph, errors, &placed)) {
        if (!placed.empty()) f.atlas->Apply(placed);
    } else {
        const auto box = f.glyphs.find(BOX_KEY);
        f.glyphs[cp] = box == f.glyphs.end() ? GlyphInfo{} : box->second;
    }
    for (const std::string& e : errors) Log::Error(e);
    return &f.glyphs[cp];
}

}  // namespace wl
