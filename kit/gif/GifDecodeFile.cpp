// Reading a clip from its file, the same for every decoder behind
// GifDecoder (giflib on the desktop, stb_image in the browser), so it lives
// apart from both.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "kit/gif/GifDecoder.h"

namespace wl::gif {

GifResult GifDecoder::DecodeFile(const std::filesystem::path& file, const std::function<bool()>& stop) {
    std::string error;
    const std::optional<std::string> bytes = AtomicFile::ReadAll(file, &error, MAX_FILE_BYTES);
    if (!bytes) return {nullptr, error, {}};
    return Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), stop);
}

}  // namespace wl::gif
