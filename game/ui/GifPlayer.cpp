/*
 * Polls a decode job once a frame and, when it yields a result, plays the clip and schedules the
 * move to the next scene. A tap, a failed decode and the timer started with the clip meet in
 * NextScene, where `leaving_` lets just the first of them request the load. Once that flag is set,
 * OnUpdate does nothing more.
 */
#include "game/ui/GifPlayer.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/storage/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace wl {
namespace {

bool Tapped() {
    if (Input::GetMouseButtonDown(0) || Input::anyKeyDown()) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    return false;
}

}  // namespace

std::filesystem::path GifPlayer::DefaultFile() { return Application::streamingAssetsPath() / "GIFs" / "intro.gif"; }

const InvocableTable* GifPlayer::Invocables() const {
    // OnGifDecoded invokes by this name, so the two strings have to stay equal.
    static const InvocableTable table = InvocableTable::Of<GifPlayer>({{"NextScene", &GifPlayer::NextScene}});
    return &table;
}

void GifPlayer::DecodeGifImage() {
    job_ = std::make_unique<gif::GifDecodeJob>(file.empty() ? DefaultFile() : file);
}

void GifPlayer::OnUpdate() {
    if (leaving_) return;
    if (Tapped()) {
        NextScene();
        return;
    }
    if (!job_) return;
    // The job stays until the scene goes: joining its worker here could wait
    // for a thread the system has not yet let finish.
    std::optional<gif::GifResult> result = job_->Take();
    if (!result) return;
    if (!result->clip) Log::Warning("intro clip: " + result->error);
    // A null clip is passed on as well, since OnGifDecoded holds the failure path that leaves the
    // intro.
    OnGifDecoded(std::move(result->clip), std::move(result->firstFrame));
}

void GifPlayer::OnGifDecoded(std::shared_ptr<const gif::GifClip> clip, std::vector<std::uint8_t> firstFrame) {
    if (!clip) {
        Log::Error(FAILED);
        NextScene();
        return;
    }
    if (auto* picture = GetComponent<Image>()) UiTweens::Color(*picture, Color::white(), 0.5f);
    if (clipPlayer) clipPlayer->Play(std::move(clip), true, std::move(firstFrame));
    Invoke("NextScene", clipLength);
}

void GifPlayer::NextScene() {
    if (leaving_) return;
    leaving_ = true;
    SceneManager::LoadScene(NEXT_SCENE);
}

}  // namespace wl
