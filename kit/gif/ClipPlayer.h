#pragma once
// The clip player widget: shows a decoded clip on the picture widget of its
// own scene object, frame by frame at the clip's delays, once or looping.
// Each frame change copies into the one texture the picture draws only the
// part that differs from the frame it replaces, and the texture uploads only
// that part; it has no mipmaps to remake.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"
#include "kit/gif/GifClip.h"

namespace wl::gif {

class ClipPlayer : public Component {
public:
    // Starts `clip` from its first frame; a null clip stops and shows nothing.
    // `firstFrame`, when it holds the first frame's pixels, becomes the
    // texture's buffer as it is (GifResult::firstFrame).
    void Play(std::shared_ptr<const GifClip> clip, bool loop, std::vector<std::uint8_t> firstFrame = {});
    void Stop();

    bool playing() const { return clip_ != nullptr; }
    // The frame on screen, or -1 with none.
    long currentFrame() const { return shown_; }
    const Texture* texture() const { return texture_.get(); }

    void OnUpdate() override;

private:
    void Show(std::size_t frame);

    std::shared_ptr<const GifClip> clip_;
    bool loop_ = false;
    double played_ = 0;
    long shown_ = -1;
    // One frame's change as RGBA, when the clip keeps it as palette indices.
    std::vector<std::uint8_t> scratch_;
    std::unique_ptr<Texture> texture_;
    Sprite sprite_;
};

}  // namespace wl::gif
