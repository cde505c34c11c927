/*
 * Plays a clip by keeping one texture up to date and showing it through the Image on the same
 * object. Play prepares the texture and sprite, OnUpdate turns the time played into a frame
 * number, and Show brings the texture to that frame. shown_ is the frame the texture holds, or -1
 * when its pixels must be loaded afresh.
 */
#include "kit/gif/ClipPlayer.h"


#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace wl::gif {

void ClipPlayer::Play(std::shared_ptr<const GifClip> clip, bool loop, std::vector<std::uint8_t> firstFrame) {
    // A clip without frames counts as none: Show divides by the frame count and OnUpdate takes one
    // from it.
    clip_ = clip && !clip->frames.empty() ? std::move(clip) : nullptr;
    loop_ = loop;
    played_ = 0;
    shown_ = -1;
    if (!clip_) {
        Stop();
        return;
    }
    if (!texture_ || texture_->width() != clip_->width || texture_->height() != clip_->height) {
        texture_ = std::make_unique<Texture>(clip_->width, clip_->height, "Clip");
        texture_->wrapMode = TextureWrapMode::Clamp;
        texture_->mipmaps = false;
        sprite_ = Sprite{};
        sprite_.name = "Clip";
        sprite_.texture = texture_.get();
        sprite_.pixelRect = Rect{0, 0, static_cast<float>(clip_->width), static_cast<float>(clip_->height)};
    }
    // If the texture does not accept firstFrame, Show(0) loads the clip's own first pixels
    // instead.
    if (texture_->SetPixels(std::move(firstFrame))) {
        shown_ = 0;
        texture_->Apply();
    } else {
        Show(0);
    }
    if (auto* image = GetComponent<Image>()) image->SetSprite(&sprite_);
}

void ClipPlayer::Stop() {
    clip_ = nullptr;
    shown_ = -1;
    // A sprite that someone else has put on the image since stays.
    if (auto* image = GetComponent<Image>(); image && image->sprite() == &sprite_) image->SetSprite(nullptr);
}

void ClipPlayer::OnUpdate() {
    if (!clip_) return;
    played_ += Time::unscaledDeltaTime;
    const double length = clip_->length();
    if (!loop_ && played_ >= length) {
        Show(clip_->frames.size() - 1);
        return;
    }
    Show(clip_->FrameAt(played_));
}

void ClipPlayer::Show(std::size_t frame) {
    if (static_cast<long>(frame) == shown_) return;
    GifArea change;
    if (shown_ < 0) {
        texture_->SetPixels(clip_->first);
        shown_ = 0;
        change = {0, 0, clip_->width, clip_->height};
    }
    // From the frame on screen to this one, each frame's change laid over the
    // last, through any a long frame stepped over. The clip's pixels are laid
    // out as the texture's are.
    const std::vector<GifFrame>& frames = clip_->frames;
    // Wraps past the end: with 5 frames, going from 3 to 1 pastes 4, 0 and 1, so frame 0's change
    // must lead on from the last frame.
    for (std::size_t i = static_cast<std::size_t>(shown_); i != frame;) {
        i = (i + 1) % frames.size();
        const GifArea& part = frames[i].changed;
        if (part.empty()) continue;
        texture_->PastePixels({part.x, part.y, part.width, part.height}, clip_->ChangeRgba(frames[i], scratch_));
        change = GifArea::Union(change, part);
    }
    shown_ = static_cast<long>(frame);
    texture_->Apply({change.x, change.y, change.width, change.height});
}

}  // namespace wl::gif
