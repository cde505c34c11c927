/*
 * Renders the clip pixel by pixel. Write reads the font and bakes two lines of text into masks,
 * then for each frame works out the boat's position and the text's opacity from the time, and
 * layers water, wake, boat, shadow, title and credit, later layers covering earlier ones. Nearest
 * turns each finished colour into an index into Palette, so those two must agree on the order of
 * the colours. The indices go to GifWriter, which holds back the target until Close.
 */
#include "tools/IntroClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// Static, so the engine's own copy of the font reader never clashes with this one.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace wl::tools {
namespace {
// 6 * 7 * 6 = 252 colours, leaving four of a GIF's 256 for the greys in Palette, which counts on
// exactly 252.
constexpr int R_LEVELS = 6, G_LEVELS = 7, B_LEVELS = 6;

struct Color {
    float r, g, b;
};

Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Eases from 0 to 1 with a gentle start and stop: 0.25 gives 0.156. The clamp lets callers pass
// times before the start or after the end of a fade.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A coverage mask of a line of text, baked once.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> alpha;
    // Zero outside the mask, so Write can ask for any pixel of the frame, shifted by the text's
    // position, without a bounds check.
    float At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// Measures the line first to size the mask, then draws the glyphs with the same advances and
// kerning. Each char is taken as one code point, so the text must be plain ASCII.
bool BakeText(const std::vector<unsigned char>& ttf, const std::string& text, float pixels, Mask& out) {
    stbtt_fontinfo font;
    if (!stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;
    const float scale = stbtt_ScaleForPixelHeight(&font, pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
        width += float(advance) * scale;
        if (i + 1 < text.size()) width += float(stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1])) * scale;
    }
    // The extra 4 is a margin of two pixels a side, which is why the pen and baseline start from
    // 2. descent is negative in font units, so subtracting it adds to the height.
    out.width = int(std::ceil(width)) + 4;
    out.height = int(std::ceil(float(ascent - descent) * scale)) + 4;
    out.alpha.assign(std::size_t(out.width) * std::size_t(out.height), 0.0f);
    float pen = 2;
    const int baseline = 2 + int(float(ascent) * scale);
    for (std::size_t i = 0; i < text.size(); ++i) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // A space has no bitmap: w and h come back 0, the loops are skipped and only the pen
        // moves.
        unsigned char* glyph = stbtt_GetCodepointBitmap(&font, scale, scale, text[i], &w, &h, &xoff, &yoff);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int px = int(pen) + xoff + x, py = baseline + yoff + y;
                if (px < 0 || py < 0 || px >= out.width || py >= out.height) continue;
                float& a = out.alpha[std::size_t(py) * std::size_t(out.width) + std::size_t(px)];
                // Glyph boxes can overlap when kerned; keeping the larger value stops a box's
                // empty pixels from wiping out its neighbour.
                a = std::max(a, float(glyph[y * w + x]) / 255.0f);
            }
        stbtt_FreeBitmap(glyph, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
        pen += float(advance) * scale;
        if (i + 1 < text.size()) pen += float(stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1])) * scale;
    }
    return true;
}

// The picture at time t (seconds) and pixel (x, y), y down.
Color Water(float t, int x, int y) {
    const Color top{0.20f, 0.78f, 0.92f}, bottom{0.05f, 0.45f, 0.75f};
    Color c = Mix(top, bottom, float(y) / float(IntroClip::HEIGHT));
    // Bands of light that drift down the frame, as the water does under a moving boat.
    const float wave = std::sin((float(y) - t * 90.0f) * 0.045f + std::sin(float(x) * 0.03f + t) * 1.2f);
    // Only the crests lighten: a wave of 0.965 mixes in 0.3 of the light colour, the peak 0.6.
    if (wave > 0.93f) c = Mix(c, {0.85f, 0.97f, 1.0f}, (wave - 0.93f) / 0.07f * 0.6f);
    return c;
}
}  // namespace

std::vector<Rgb> IntroClip::Palette() {
    std::vector<Rgb> p;
    for (int r = 0; r < R_LEVELS; ++r)
        for (int g = 0; g < G_LEVELS; ++g)
            for (int b = 0; b < B_LEVELS; ++b)
                p.push_back({std::uint8_t(r * 255 / (R_LEVELS - 1)), std::uint8_t(g * 255 / (G_LEVELS - 1)),
                             std::uint8_t(b * 255 / (B_LEVELS - 1))});
    // Entries 252 to 255 become the greys 0, 85, 170 and 255. Nearest never picks them, as its
    // highest index is 251.
    while (p.size() < 256) {
        const auto v = std::uint8_t((p.size() - 252) * 255 / 3);
        p.push_back({v, v, v});
    }
    return p;
}

// Rounds each channel to its closest level. The hull's (0.62, 0.36, 0.16) becomes levels 3, 2 and
// 1, index (3 * 7 + 2) * 6 + 1 = 139, which Palette holds as (153, 85, 51).
std::uint8_t IntroClip::Nearest(float r, float g, float b) {
    auto level = [](float v, int levels) { return std::clamp(int(std::lround(v * float(levels - 1))), 0, levels - 1); };
    return std::uint8_t((level(r, R_LEVELS) * G_LEVELS + level(g, G_LEVELS)) * B_LEVELS + level(b, B_LEVELS));
}

bool IntroClip::Write(const std::filesystem::path& target, const std::filesystem::path& fontPath, std::string& error) {
    std::ifstream in(fontPath, std::ios::binary);
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Mask title, credit;
    // An unreadable file leaves ttf empty, and that is tested before stb reads the data. Failing
    // here, before GifWriter exists, leaves an earlier clip untouched.
    if (ttf.empty() || !BakeText(ttf, "Wakeline", 78, title) || !BakeText(ttf, "the Wakeline team", 22, credit)) {
        error = "could not read the font " + fontPath.string();
        return false;
    }
    GifWriter gif(target, WIDTH, HEIGHT, Palette());
    std::vector<std::uint8_t> frame(std::size_t(WIDTH) * std::size_t(HEIGHT));
    const Color hull{0.62f, 0.36f, 0.16f}, deck{0.85f, 0.62f, 0.35f}, foam{1, 1, 1}, ink{1, 1, 1}, shade{0.02f, 0.2f, 0.35f};
    for (int f = 0; f < FRAMES; ++f) {
        const float t = float(f) * float(CENTISECONDS_PER_FRAME) / 100.0f;
        const float boatX = WIDTH * 0.5f + std::sin(t * 1.3f) * 30.0f;
        // Starts just below the frame at 1.05 of the height, rises to 0.63 at four seconds and
        // stays there.
        const float boatY = HEIGHT * 1.05f - Smooth(t / 4.0f) * HEIGHT * 0.42f;
        // The title fades in from 0.8 to 2.0 seconds, the credit from 2.6 to 3.6.
        const float titleAlpha = Smooth((t - 0.8f) / 1.2f), creditAlpha = Smooth((t - 2.6f) / 1.0f);
        const int titleX = (WIDTH - title.width) / 2, titleY = HEIGHT / 4;
        const int creditX = (WIDTH - credit.width) / 2, creditY = titleY + title.height + 6;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                Color c = Water(t, x, y);
                // The wake: a widening V of foam behind the boat.
                const float dy = float(y) - boatY;
                if (dy > 0) {
                    // The arms start 6 pixels from the middle, under the hull; 100 pixels down
                    // they are 41 away, and by 260 the foam has faded out.
                    const float spread = dy * 0.35f + 6.0f;
                    const float edge = std::fabs(std::fabs(float(x) - boatX) - spread);
                    if (edge < 3.0f) c = Mix(c, foam, (1.0f - edge / 3.0f) * std::max(0.0f, 1.0f - dy / 260.0f));
                }
                // The boat: a pointed hull with a lighter deck.
                const float bx = (float(x) - boatX) / 18.0f, by = (float(y) - boatY) / 42.0f;
                const float halfWidth = by < 0 ? 1.0f + by * 0.9f : 1.0f - by * by * 0.3f;
                if (by > -1.0f && by < 1.0f && std::fabs(bx) < halfWidth) c = std::fabs(bx) < halfWidth * 0.6f ? deck : hull;
                // The title and credit with a soft drop shadow.
                const float shadow = title.At(x - titleX - 3, y - titleY - 4) * titleAlpha * 0.5f;
                c = Mix(c, shade, shadow);
                c = Mix(c, ink, title.At(x - titleX, y - titleY) * titleAlpha);
                c = Mix(c, ink, credit.At(x - creditX, y - creditY) * creditAlpha);
                frame[std::size_t(y) * std::size_t(WIDTH) + std::size_t(x)] = Nearest(c.r, c.g, c.b);
            }
        // No message is needed here: the writer remembers the error, so Close below returns false
        // and supplies it.
        if (!gif.AddFrame(frame, CENTISECONDS_PER_FRAME)) break;
    }
    if (!gif.Close()) {
        error = gif.error();
        return false;
    }
    return true;
}

}  // namespace wl::tools
