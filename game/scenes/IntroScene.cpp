#include "game/scenes/IntroScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GifPlayer.h"
#include "kit/gif/ClipPlayer.h"

namespace wl {
namespace {

const Color BACKDROP{0.03f, 0.09f, 0.16f, 1};

void Build() {
    SceneObject& camObj = SceneObject::Create("Intro Camera");
    camObj.AddComponent<Camera>().backgroundColor = BACKDROP;

    Canvas& canvas = Canvas::Create("Intro Canvas");
    RectTransform& clip = RectTransform::Create("Intro Clip", &canvas.rectTransform());
    clip.StretchToParent();
    Image& picture = clip.sceneObject().AddComponent<Image>();
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    // Dark until the clip arrives, then faded up to its own colours.
    picture.SetColor({BACKDROP.r, BACKDROP.g, BACKDROP.b, 1});
    auto& player = clip.sceneObject().AddComponent<gif::ClipPlayer>();
    clip.sceneObject().AddComponent<GifPlayer>().clipPlayer = &player;
    // The menu's texts need the glyph atlas: built while the clip plays.
    Font::Default().PrepareAtlas();
}

}  // namespace

void IntroScene::Register() { SceneManager::Register(NAME, BUILD_INDEX, [](Scene) { Build(); }); }

}  // namespace wl
