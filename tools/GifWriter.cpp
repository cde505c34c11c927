/*
 * Streams a GIF to disk one frame at a time. The constructor opens the temporary file and writes
 * the header and loop marker, AddFrame appends, and Close ends the file and renames it over the
 * target. A constructor can't return a failure, so the first error is kept in error_; from then on
 * AddFrame refuses frames and Close discards the temporary file. gif_ is non-null just while the
 * file is open, which tells the destructor whether to clean up.
 */
#include "tools/GifWriter.h"

#include <gif_lib.h>
#include <unistd.h>

#include <system_error>

namespace wl::tools {
namespace {
GifFileType* Gif(void* p) { return static_cast<GifFileType*>(p); }
}  // namespace

GifWriter::GifWriter(std::filesystem::path target, int width, int height, std::vector<Rgb> palette)
    : target_(std::move(target)), width_(width), height_(height) {
    std::error_code ec;
    std::filesystem::create_directories(target_.parent_path(), ec);
    // Same folder as the target, so the final rename stays on one file system; the process id
    // keeps parallel runs apart.
    temp_ = target_;
    temp_ += ".tmp-" + std::to_string(::getpid());
    int code = 0;
    GifFileType* gif = EGifOpenFileName(temp_.c_str(), false, &code);
    if (!gif) {
        Fail("could not create " + temp_.string(), code);
        return;
    }
    gif_ = gif;
    // giflib wants a power of two as the map size, and the loop below reads 256 entries, so a
    // shorter palette is padded with black.
    palette.resize(256, Rgb{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; ++i) map->Colors[i] = {palette[std::size_t(i)].r, palette[std::size_t(i)].g, palette[std::size_t(i)].b};
    // Has to precede the screen descriptor, which writes the version; the extensions need GIF89a.
    EGifSetGifVersion(gif, true);
    const int put = EGifPutScreenDesc(gif, width_, height_, 8, 0, map);
    GifFreeMapObject(map);
    if (put == GIF_ERROR) {
        Fail("could not write the screen of " + temp_.string(), gif->Error);
        return;
    }
    // Loop forever: the NETSCAPE2.0 application extension with a count of 0.
    const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof app, app) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
        Fail("could not write the loop of " + temp_.string(), gif->Error);
}

GifWriter::~GifWriter() {
    if (gif_) {
        int code = 0;
        EGifCloseFile(Gif(gif_), &code);
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
}

// Keeps the first message, the one nearest the cause, and returns false so callers can return it
// directly.
bool GifWriter::Fail(const std::string& what, int code) {
    if (error_.empty()) error_ = what + ": " + GifErrorString(code);
    return false;
}

bool GifWriter::AddFrame(const std::vector<std::uint8_t>& indices, int centiseconds) {
    if (!gif_ || !error_.empty()) return false;
    if (indices.size() != std::size_t(width_) * std::size_t(height_)) {
        error_ = "a frame of the wrong size";
        return false;
    }
    GifFileType* gif = Gif(gif_);
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.DelayTime = centiseconds;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    // The control block applies to the image that follows, so it goes first. The null colour map
    // then selects the global palette.
    const std::size_t n = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext) == GIF_ERROR ||
        EGifPutImageDesc(gif, 0, 0, width_, height_, false, nullptr) == GIF_ERROR)
        return Fail("could not write a frame", gif->Error);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) line[std::size_t(x)] = indices[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
        if (EGifPutLine(gif, line.data(), width_) == GIF_ERROR) return Fail("could not write a frame", gif->Error);
    }
    return true;
}

bool GifWriter::Close() {
    if (!gif_) return false;
    int code = 0;
    const bool closed = EGifCloseFile(Gif(gif_), &code) != GIF_ERROR;
    // Cleared whatever the result, so neither a second Close nor the destructor uses the handle
    // again.
    gif_ = nullptr;
    std::error_code ec;
    if (!closed || !error_.empty()) {
        std::filesystem::remove(temp_, ec);
        return closed ? false : Fail("could not finish " + temp_.string(), code);
    }
    // giflib creates its file private to the user; the clip is game data anyone may read.
    std::filesystem::permissions(temp_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 ec);
    // Replaces the target in one step. ec is set afresh here, so a failed permission change does
    // not count.
    std::filesystem::rename(temp_, target_, ec);
    if (ec) {
        // The message is taken before remove overwrites ec.
        error_ = "could not put " + target_.string() + " in place: " + ec.message();
        std::filesystem::remove(temp_, ec);
        return false;
    }
    return true;
}

}  // namespace wl::tools
