#pragma once
// The intro: decodes the intro clip on a worker thread, fades its picture
// in and plays it looping on the clip player, and loads "Main" `clipLength`
// seconds after the clip starts. A clip that cannot be decoded goes to
// "Main" at once; a tap (or a key) goes there at any time.
#include <filesystem>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/gif/ClipPlayer.h"
#include "kit/gif/GifDecodeJob.h"

namespace wl {

class GifPlayer : public Component {
public:
    static constexpr const char* NEXT_SCENE = "Main";
    static constexpr const char* FAILED = "The decoding failed";

    float clipLength = 6;
    Ref<gif::ClipPlayer> clipPlayer;
    // Empty: GIFs/intro.gif under the streaming assets.
    std::filesystem::path file;

    static std::filesystem::path DefaultFile();

    void OnCreate() override { DecodeGifImage(); }
    void OnUpdate() override;

    void DecodeGifImage();
    // `firstFrame`: the decoder's ready copy of the clip's first frame, if any.
    void OnGifDecoded(std::shared_ptr<const gif::GifClip> clip, std::vector<std::uint8_t> firstFrame = {});
    void NextScene();

    // The worker is still at the clip (its result not yet handed over).
    bool decoding() const { return job_ && !job_->done(); }
    bool leaving() const { return leaving_; }

    const InvocableTable* Invocables() const override;

private:
    std::unique_ptr<gif::GifDecodeJob> job_;
    bool leaving_ = false;
};

}  // namespace wl
