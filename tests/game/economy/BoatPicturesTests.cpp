// The boats' pictures in the shipped game: taken once at start through the
// drawing backend, each boat's model framed by the model camera, and shown
// by the store's offers and the boat list under the boat's icon name; none
// without a backend, where the generic boat icon stays.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/GameApp.h"
#include "game/economy/BoatPictures.h"
#include "game/ui/MainMenu.h"
#include "kit/economy/InventoryItemWidget.h"
#include "kit/economy/StoreItem.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

// Stands in for the window's renderer: notes what each picture would show
// and hands back a picture of one colour per boat.
class FakeBackend : public RenderBackend {
public:
    struct Shot {
        bool cameraInFrame;     // the camera is one the frame draws
        bool modelInView;       // every model part's centre lies inside the view
        int parts;              // mesh renderers drawn
        int models;             // models standing in the studio
        int otherPartsInView;   // scene meshes that would be in the picture too
    };
    bool DrawCameraNow(Camera& camera) override {
        Shot s{false, true, 0, 0, 0};
        std::set<const Transform*> models;
        for (const Camera* c : Camera::allCameras()) s.cameraInFrame = s.cameraInFrame || c == &camera;
        for (const MeshRenderer* r : MeshRenderer::All()) {
            const Vector3 v = camera.WorldToViewportPoint(r->worldBounds().center);
            const bool inside = v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > camera.nearClipPlane &&
                                v.z < camera.farClipPlane;
            const bool ofModel = r->transform().parent() && const_cast<MeshRenderer*>(r)->transform().root().sceneObject().name == "Boat Pictures";
            if (ofModel) {
                ++s.parts;
                const Transform* t = &const_cast<MeshRenderer*>(r)->transform();
                while (t->parent() && t->parent()->parent()) t = t->parent();
                models.insert(t);
                s.modelInView = s.modelInView && inside;
            } else if (inside) {
                ++s.otherPartsInView;
            }
        }
        s.models = static_cast<int>(models.size());
        shots.push_back(s);
        target = camera.targetTexture;
        return camera.targetTexture != nullptr;
    }
    std::vector<std::uint8_t> ReadPixels(RenderTexture& texture) override {
        const auto n = static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height());
        std::vector<std::uint8_t> pixels(n * 4, 0);
        const auto shade = static_cast<std::uint8_t>(40 * shots.size());
        for (std::size_t i = 0; i < n; ++i) {
            pixels[i * 4] = shade;
            pixels[i * 4 + 3] = 255;
        }
        return pixels;
    }
    std::vector<Shot> shots;
    const RenderTexture* target = nullptr;
};

class BoatPictureSession : public HeadlessGame {
protected:
    void Start() {
        const auto errors = RegisterGame({});
        ASSERT_TRUE(errors.empty()) << errors.front();
        StartGame({});
        ASSERT_TRUE(StepUntil([] { return MainMenu::ready && FindObjectOfType<MainMenu>(); }));
    }
    // The sprite names the pictures of the open panel's widgets show.
    template <class Widget>
    std::vector<const Sprite*> Shown() {
        std::vector<const Sprite*> out;
        for (Widget* w : FindObjectsOfType<Widget>()) {
            Image* picture = nullptr;
            if constexpr (std::is_same_v<Widget, economy::StoreItem>)
                picture = w->itemImage();
            else
                picture = w->icon();
            if (picture) out.push_back(picture->sprite());
        }
        return out;
    }
    ~BoatPictureSession() override { RenderBackend::SetCurrent(nullptr); }
    FakeBackend backend;
};

TEST_F(BoatPictureSession, EveryBoatIsTakenOnceFramedAloneAndShownUnderItsIconName) {
    RenderBackend::SetCurrent(&backend);
    Start();
    ASSERT_EQ(backend.shots.size(), 6u) << "one picture per boat of the catalog";
    EXPECT_EQ(BoatPictures::count(), 6);
    for (const FakeBackend::Shot& s : backend.shots) {
        EXPECT_FALSE(s.cameraInFrame) << "the model camera never draws in the frame";
        EXPECT_GT(s.parts, 0);
        EXPECT_EQ(s.models, 1) << "each boat alone, the last one gone";
        EXPECT_TRUE(s.modelInView);
        EXPECT_EQ(s.otherPartsInView, 0) << "nothing of the game scene in the picture";
    }
    // The models are gone once taken; the studio holds nothing the frame would draw.
    for (const MeshRenderer* r : MeshRenderer::All()) EXPECT_NE(const_cast<MeshRenderer*>(r)->transform().root().sceneObject().name, "Boat Pictures");

    // The store's offers show their own boat: a picture each, all different.
    FindObjectOfType<MainMenu>()->OnClickStore();
    StepSeconds(1.5f);
    std::set<const Texture*> seen;
    int pictured = 0;
    for (const Sprite* s : Shown<economy::StoreItem>()) {
        if (!s || s->name.rfind("boat-", 0) != 0) continue;
        ++pictured;
        ASSERT_NE(s->texture, nullptr);
        EXPECT_EQ(s->texture->width(), 256);
        EXPECT_NE(s->texture, &SpriteRegistry::atlas().texture()) << s->name << " is its own picture";
        seen.insert(s->texture);
    }
    EXPECT_EQ(pictured, 5) << "every boat on sale";
    EXPECT_EQ(seen.size(), 5u);
    FindObjectOfType<MainMenu>()->OnClickStore();
    StepSeconds(1.5f);
    FindObjectOfType<MainMenu>()->OnClickInventory();
    StepSeconds(1.5f);
    const auto listed = Shown<economy::InventoryItemWidget>();
    ASSERT_FALSE(listed.empty());
    ASSERT_NE(listed.front(), nullptr);
    EXPECT_EQ(listed.front()->name, "boat-raft");
    EXPECT_NE(listed.front()->texture, &SpriteRegistry::atlas().texture());

    // A reload of the game scene (the way back from a run) takes none again.
    SceneManager::LoadScene("Main");
    StepSeconds(1);
    ASSERT_TRUE(StepUntil([] { return MainMenu::ready && FindObjectOfType<MainMenu>(); }));
    EXPECT_EQ(backend.shots.size(), 6u);
}

TEST_F(BoatPictureSession, WithoutABackendThereAreNoPicturesAndTheGenericIconStays) {
    Start();
    EXPECT_EQ(BoatPictures::count(), 0);
    FindObjectOfType<MainMenu>()->OnClickInventory();
    StepSeconds(1.5f);
    const auto listed = Shown<economy::InventoryItemWidget>();
    ASSERT_FALSE(listed.empty());
    ASSERT_NE(listed.front(), nullptr);
    EXPECT_EQ(listed.front()->name, "boat");
}

}  // namespace
}  // namespace wl::test
