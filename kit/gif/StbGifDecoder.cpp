// The GIF decoder of the browser build: giflib has no browser build here, so
// stb_image decodes the clip, behind the same GifDecoder as the desktop's.
// stb_image composes each frame over the previous one itself (disposal and
// transparency applied) and gives delays in milliseconds. The limits are
// checked from the header before anything is decoded.
#include "kit/gif/GifDecoder.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#include <stb_image.h>

#include <cstring>
#include <optional>
#include <vector>


namespace wl::gif {
namespace {

GifResult Fail(const std::string& why) { return {nullptr, why, {}}; }

}  // namespace

GifResult GifDecoder::Decode(std::span<const std::uint8_t> bytes, const std::function<bool()>& stop,
                             const GifLimits& limits) {
    if (bytes.size() < 13 || std::memcmp(bytes.data(), "GIF", 3) != 0) return Fail("not a GIF file");
    const int side[2] = {bytes[6] | (bytes[7] << 8), bytes[8] | (bytes[9] << 8)};
    if (side[0] <= 0 || side[1] <= 0 || side[0] > limits.maxSide || side[1] > limits.maxSide)
        return Fail("the picture's size is out of bounds");
    if (bytes.size() > static_cast<std::size_t>(MAX_FILE_BYTES)) return Fail("the file is too large");
    int* delays = nullptr;
    int width = 0, height = 0, frames = 0, channels = 0;
    stbi_uc* pixels = stbi_load_gif_from_memory(bytes.data(), static_cast<int>(bytes.size()), &delays, &width, &height,
                                                &frames, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        return Fail(std::string("damaged GIF: ") + (reason ? reason : "unknown"));
    }
    GifResult result;
    const std::uint64_t area = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (frames <= 0 || static_cast<std::size_t>(frames) > limits.maxFrames || area * frames > limits.maxClipPixels) {
        result = Fail("the clip holds too many frames or pixels");
    } else {
        GifClipBuilder clip(width, height);
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> upright(row * static_cast<std::size_t>(height));
        bool stopped = false;
        for (int f = 0; f < frames; ++f) {
            if (stop && stop()) {
                stopped = true;
                break;
            }
            const stbi_uc* picture = pixels + row * static_cast<std::size_t>(height) * static_cast<std::size_t>(f);
            // Textures take rows bottom to top.
            for (int y = 0; y < height; ++y)
                std::memcpy(upright.data() + row * static_cast<std::size_t>(height - 1 - y),
                            picture + row * static_cast<std::size_t>(y), row);
            clip.Add(upright, delays ? static_cast<float>(delays[f]) / 1000.0f : 0.0f);
        }
        if (stopped)
            result = Fail("stopped");
        else
            result.clip = std::make_shared<GifClip>(clip.Finish());
    }
    stbi_image_free(pixels);
    STBI_FREE(delays);
    return result;
}

}  // namespace wl::gif
