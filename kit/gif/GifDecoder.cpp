/*
 * Reads a GIF record by record through giflib and composes its frames on one canvas. A graphic
 * control block sets `control` for the next image; that image first applies the disposal of the
 * frame before it, then draws its rows and passes the whole canvas to GifClipBuilder. Disposal,
 * snapshot and drawing must keep that order, since they share the canvas. Any error or exceeded
 * limit returns a failure with a reason, and the giflib handle closes itself on the way out.
 */
#include "kit/gif/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>


namespace wl::gif {
namespace {

struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// giflib's input callback: never past the end of the bytes.
int ReadBytes(GifFileType* file, GifByteType* out, int wanted) {
    auto* source = static_cast<Source*>(file->UserData);
    if (wanted <= 0) return 0;
    // `at` stays within the size, so the subtraction cannot wrap. A count below `wanted` tells
    // giflib that the data has run out.
    const std::size_t take = std::min(source->bytes.size() - source->at, static_cast<std::size_t>(wanted));
    if (take > 0) std::memcpy(out, source->bytes.data() + source->at, take);
    source->at += take;
    return static_cast<int>(take);
}

struct CloseGif {
    void operator()(GifFileType* file) const {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};

// GifErrorString gives null for a code it does not know, so the number is shown instead.
std::string Reason(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "giflib error " + std::to_string(code);
}

GifResult Fail(std::string why) { return {nullptr, std::move(why), {}}; }

struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;  // clipped to the picture, right and bottom exclusive
};

// The canvas keeps its rows bottom to top: picture row y is canvas row height - 1 - y.
std::size_t RowStart(int y, int width, int height) {
    // With width 4 and height 3, picture row 0 starts at byte 32 and row 2 at byte 0.
    return static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
}

void Clear(std::vector<std::uint8_t>& canvas, int width, int height, const Area& a) {
    for (int y = a.top; y < a.bottom; ++y)
        std::fill_n(canvas.begin() + static_cast<std::ptrdiff_t>(RowStart(y, width, height)) + a.left * 4,
                    static_cast<std::ptrdiff_t>(a.right - a.left) * 4, std::uint8_t(0));
}

}  // namespace

GifResult GifDecoder::Decode(std::span<const std::uint8_t> bytes, const std::function<bool()>& stop,
                             const GifLimits& limits) {
    // Declared before `gif`, so it outlives the handle that keeps a pointer to it.
    Source source{bytes};
    int openError = 0;
    std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&source, ReadBytes, &openError));
    if (!gif) return Fail("not a GIF file: " + Reason(openError));
    const int width = gif->SWidth, height = gif->SHeight;
    // Checked before the canvas is allocated: at the default limit of 4096 a side it takes at most
    // 64 MiB.
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide)
        return Fail("a picture of " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
    const std::uint64_t area = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);

    GifClipBuilder clip(width, height);
    std::vector<std::uint8_t> canvas(area * 4, 0);
    std::vector<std::uint8_t> before;  // the canvas under the last frame, for its "restore previous"
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    int lastDisposal = DISPOSAL_UNSPECIFIED;
    Area lastArea;
    std::uint64_t decoded = 0;
    std::vector<GifPixelType> line;

    for (;;) {
        if (stop && stop()) return Fail("the decoding was stopped");
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return Fail("damaged or cut short: " + Reason(gif->Error));
        if (record == TERMINATE_RECORD_TYPE) break;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return Fail("damaged extension: " + Reason(gif->Error));
            // A block starts with its length; the control block's is 4.
            if (code == GRAPHICS_EXT_FUNC_CODE && block &&
                DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR)
                return Fail("damaged graphic control block");
            // The rest of the extension's blocks must be read through, or the next record would be
            // looked for in the middle of its data.
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return Fail("damaged extension: " + Reason(gif->Error));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) return Fail("unexpected record in the file");

        if (clip.frames() >= limits.maxFrames)
            return Fail("more than " + std::to_string(limits.maxFrames) + " frames");
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return Fail("damaged frame: " + Reason(gif->Error));
        const GifImageDesc& desc = gif->Image;
        // A frame's own colour table wins over the one shared by the file.
        const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!colours || !colours->Colors || colours->ColorCount <= 0) return Fail("a frame has no colour table");
        if (desc.Width <= 0 || desc.Height <= 0 || desc.Left < 0 || desc.Top < 0) return Fail("a frame has no area");
        decoded += static_cast<std::uint64_t>(desc.Width) * static_cast<std::uint64_t>(desc.Height);
        // Two totals are held to the limit: the frames' own rectangles, which may reach past the
        // picture, and a whole picture per frame, which tiny frames on a large canvas still cost.
        // For 1000x1000 and the default 33554432 pixels, 33 frames pass and a 34th is refused.
        if (decoded > limits.maxClipPixels || (clip.frames() + 1) * area > limits.maxClipPixels)
            return Fail("the clip would decode to more than " + std::to_string(limits.maxClipPixels) + " pixels");

        // The last frame's disposal, before this one draws.
        if (lastDisposal == DISPOSE_BACKGROUND)
            Clear(canvas, width, height, lastArea);
        else if (lastDisposal == DISPOSE_PREVIOUS && !before.empty())
            canvas = before;
        // Taken after the earlier disposal and before drawing, so it holds exactly what lies under
        // this frame.
        if (control.DisposalMode == DISPOSE_PREVIOUS)
            before = canvas;
        else
            before.clear();

        // In a picture 100 wide, a frame at Left 90 with Width 20 draws columns 90 to 99. One
        // wholly outside gets an area of zero width or height, which draws and clears nothing.
        const Area drawn{std::min(desc.Left, width), std::min(desc.Top, height), std::min(desc.Left + desc.Width, width),
                         std::min(desc.Top + desc.Height, height)};
        line.assign(static_cast<std::size_t>(desc.Width), 0);
        // Interlaced frames come in four passes of rows.
        static constexpr int START[] = {0, 4, 2, 1};
        static constexpr int STEP[] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            // An interlaced frame of 8 rows arrives as rows 0, 4, 2, 6, 1, 3, 5, 7; others arrive
            // in order.
            for (int row = desc.Interlace ? START[pass] : 0; row < desc.Height; row += desc.Interlace ? STEP[pass] : 1) {
                if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR)
                    return Fail("damaged or cut short frame data: " + Reason(gif->Error));
                const int y = desc.Top + row;
                // The row is skipped only after it has been read, since giflib hands out lines in
                // sequence.
                if (y >= height) continue;
                std::uint8_t* out = canvas.data() + RowStart(y, width, height);
                for (int x = drawn.left; x < drawn.right; ++x) {
                    const int index = line[static_cast<std::size_t>(x - desc.Left)];
                    // A skipped pixel keeps what the canvas already shows. NO_TRANSPARENT_COLOR is
                    // -1, which matches no index.
                    if (index == control.TransparentColor || index >= colours->ColorCount) continue;
                    const GifColorType& c = colours->Colors[index];
                    std::uint8_t* p = out + static_cast<std::size_t>(x) * 4;
                    p[0] = c.Red;
                    p[1] = c.Green;
                    p[2] = c.Blue;
                    p[3] = 255;
                }
            }
        }
        // GIF delays count hundredths of a second, so 7 becomes 0.07. The canvas has the builder's
        // size, so Add accepts it.
        clip.Add(canvas, static_cast<float>(control.DelayTime) / 100.0f);
        // Saved before `control` is reset below, for the next image to act on.
        lastDisposal = control.DisposalMode;
        lastArea = drawn;
        // A control block speaks for the one frame after it.
        control = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    // A file can open and end properly without a single image, which would leave a clip with
    // nothing to show.
    if (clip.frames() == 0) return Fail("the file holds no frames");
    return {std::make_shared<GifClip>(clip.Finish()), {}, {}};
}

}  // namespace wl::gif
