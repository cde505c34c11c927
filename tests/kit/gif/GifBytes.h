#pragma once
// Builds small GIF files in memory with giflib's encoder, frame by frame,
// for the decoder's tests: a palette of up to 16 colours, frames of any
// rectangle with their delay, disposal, transparent colour and interlacing.
#include <gif_lib.h>

#include <cstdint>
#include <vector>

namespace wl::test {

struct GifFrameSpec {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // width x height, rows top to bottom
    int centiseconds = 10;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    bool interlace = false;
};

inline int AppendBytes(GifFileType* file, const GifByteType* data, int n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(file->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// Colours are 0xRRGGBB; the table is padded to 16.
inline std::vector<std::uint8_t> MakeGif(int width, int height, const std::vector<std::uint32_t>& palette,
                                         const std::vector<GifFrameSpec>& frames) {
    std::vector<std::uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendBytes, &error);
    if (!gif) return {};
    EGifSetGifVersion(gif, true);
    GifColorType colours[16] = {};
    for (std::size_t i = 0; i < palette.size() && i < 16; ++i)
        colours[i] = {static_cast<GifByteType>(palette[i] >> 16), static_cast<GifByteType>(palette[i] >> 8),
                      static_cast<GifByteType>(palette[i])};
    ColorMapObject* map = GifMakeMapObject(16, colours);
    EGifPutScreenDesc(gif, width, height, 4, 0, map);
    for (const GifFrameSpec& f : frames) {
        GraphicsControlBlock control{f.disposal, false, f.centiseconds, f.transparent};
        GifByteType block[4];
        const std::size_t n = EGifGCBToExtension(&control, block);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), block);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr);
        std::vector<GifPixelType> row(static_cast<std::size_t>(f.width));
        // An interlaced frame is written in its four passes of rows.
        std::vector<int> order;
        if (f.interlace) {
            const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = start[p]; y < f.height; y += step[p]) order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) order.push_back(y);
        }
        for (int y : order) {
            for (int x = 0; x < f.width; ++x) row[static_cast<std::size_t>(x)] = f.indices[static_cast<std::size_t>(y * f.width + x)];
            EGifPutLine(gif, row.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

// A frame of one colour index over its whole rectangle.
inline GifFrameSpec Solid(int left, int top, int width, int height, std::uint8_t index) {
    GifFrameSpec f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.indices.assign(static_cast<std::size_t>(width * height), index);
    return f;
}

}  // namespace wl::test
