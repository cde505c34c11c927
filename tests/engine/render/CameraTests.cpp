/*
 * Checks how a camera converts between world, screen, viewport and ray space, and how cameras are
 * listed and filtered by layer. The tests build cameras through one shared helper on a headless
 * game and compare the results with points worked out by hand. Pixel values rest on a 540 by 960
 * screen until one test changes the resolution. In a converted point z is the distance along the
 * camera's forward axis, which is what lets the point be turned back into a world position.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {

// Compares component by component with a strict limit, so a NaN in either vector makes the result
// false.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class CameraMath : public test::HeadlessGame {
protected:
    Camera& MakeCamera(const Vector3& position, const Vector3& euler, bool ortho) {
        auto& o = SceneObject::Create("camera");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        auto& c = o.AddComponent<Camera>();
        c.orthographic = ortho;
        return c;
    }
};

}  // namespace

TEST_F(CameraMath, TopDownCameraSeesTheOriginAtTheScreenCentre) {
    for (bool ortho : {false, true}) {
        // Pitching +Z by 90 degrees about X points it down -Y.
        Camera& cam = MakeCamera({0, 10, 0}, {90, 0, 0}, ortho);
        ASSERT_TRUE(Near(cam.transform().forward(), {0, -1, 0}));
        EXPECT_TRUE(Near(cam.WorldToScreenPoint({0, 0, 0}), {270, 480, 10})) << "ortho " << ortho;
        EXPECT_TRUE(Near(cam.WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10})) << "ortho " << ortho;
    }
}

TEST_F(CameraMath, WorldScreenWorldRoundTripsInBothProjections) {
    const Vector3 points[] = {{0, 0, 5}, {1.5f, -2, 12}, {-3, 4, 40}, {0.25f, 0.5f, 0.9f}};
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera({3, 2, -7}, {20, 35, 5}, ortho);
        for (const Vector3& local : points) {
            // The points are given in camera space, so local.z is the depth the conversion has to
            // return, however the camera is turned.
            const Vector3 world = cam.transform().TransformPoint(local);
            const Vector3 screen = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            EXPECT_TRUE(Near(cam.ScreenToWorldPoint(screen), world)) << "ortho " << ortho << " z " << local.z;
            const Vector3 viewport = cam.WorldToViewportPoint(world);
            EXPECT_TRUE(Near(cam.ViewportToWorldPoint(viewport), world));
            EXPECT_TRUE(Near(cam.ViewportToScreenPoint(viewport), screen));
            // Viewport values run from 0 to 1 across the view, so they need a tighter limit: 1e-3
            // of a 960 pixel height is nearly a whole pixel.
            EXPECT_TRUE(Near(cam.ScreenToViewportPoint(screen), viewport, 1e-5f));
        }
    }
}

TEST_F(CameraMath, ScreenCentreRayIsTheForwardRay) {
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera({1, 5, 2}, {30, -60, 0}, ortho);
        const Ray ray = cam.ScreenPointToRay({Screen::width() / 2.0f, Screen::height() / 2.0f, 0});
        EXPECT_TRUE(Near(ray.direction, cam.transform().forward()));
        EXPECT_TRUE(Near(ray.origin, cam.transform().position() + cam.transform().forward() * cam.nearClipPlane));
    }
    // Off centre a perspective ray leaves the camera's position; an orthographic one stays parallel.
    Camera& persp = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    const Ray corner = persp.ScreenPointToRay({0, 0, 0});
    // The camera sits at the world origin, so the ray's start on the near plane is also its offset
    // from the camera. Normalised, that offset must equal the direction.
    EXPECT_TRUE(Near(glm::normalize(corner.origin), corner.direction));
    Camera& ortho = MakeCamera({0, 0, 0}, {0, 0, 0}, true);
    EXPECT_TRUE(Near(ortho.ScreenPointToRay({0, 0, 0}).direction, {0, 0, 1}));
}

TEST_F(CameraMath, ViewportCornersSpanTheFrustumWithRightOnTheRight) {
    Camera& persp = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    const float aspect = 540.0f / 960.0f;
    ASSERT_FLOAT_EQ(persp.aspect(), aspect);
    // Half the view height at depth 10 for a 60 degree vertical field of view: 10 * tan(30) is
    // about 5.77, which times the aspect 0.5625 gives a half width of about 3.25.
    const float halfH = 10 * std::tan(glm::radians(30.0f));
    EXPECT_TRUE(Near(persp.ViewportToWorldPoint({1, 1, 10}), {halfH * aspect, halfH, 10}));
    EXPECT_TRUE(Near(persp.ViewportToWorldPoint({0, 0, 10}), {-halfH * aspect, -halfH, 10}));
    // What lies along the camera's right shows on the right of the screen.
    EXPECT_GT(persp.WorldToViewportPoint({1, 0, 10}).x, 0.5f);
    EXPECT_GT(persp.WorldToViewportPoint({0, 1, 10}).y, 0.5f);

    Camera& ortho = MakeCamera({0, 0, 0}, {0, 0, 0}, true);
    ortho.orthographicSize = 4;
    // orthographicSize is half the view height, so the half width is 4 * 0.5625 = 2.25, at depth 3
    // and at depth 50 alike.
    EXPECT_TRUE(Near(ortho.ViewportToWorldPoint({1, 0, 3}), {4 * aspect, -4, 3}));
    EXPECT_TRUE(Near(ortho.WorldToViewportPoint({-4 * aspect, 4, 50}), {0, 1, 50}));
}

TEST_F(CameraMath, RectAndTargetTextureSetThePixelAreaAndAspect) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, false);
    cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(cam.pixelRect(), (Rect{270, 0, 270, 960}));
    EXPECT_FLOAT_EQ(cam.aspect(), 270.0f / 960.0f);
    // The view covers x from 270 to 540, so its middle is 270 + 135 = 405. Screen points count
    // from the screen's corner, not the rect's.
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({0, 0, 5}), {405, 480, 5}));

    RenderTexture target(256, 128);
    cam.targetTexture = &target;
    cam.rect = {0, 0, 1, 1};
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    EXPECT_TRUE(Near(cam.WorldToScreenPoint({0, 0, 5}), {128, 64, 5}));

    Screen::SetResolution(1920, 1080);
    // Without a target the camera goes back to the screen's size and picks up the resolution set
    // above.
    cam.targetTexture = nullptr;
    EXPECT_FLOAT_EQ(cam.aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraMath, MainIsTheFirstEnabledTaggedCameraAndAllKeepCreationOrder) {
    Camera& a = MakeCamera({}, {}, false);
    Camera& b = MakeCamera({}, {}, false);
    Camera& c = MakeCamera({}, {}, false);
    EXPECT_EQ(Camera::main(), nullptr);
    b.sceneObject().tag = "MainCamera";
    c.sceneObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &c);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&a, &c}));
    b.SetEnabled(true);
    // b returns to its place between a and c, so the order does not depend on when a camera was
    // last enabled.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&a, &b, &c}));
    a.sceneObject().SetActive(false);
    Destroy(c.sceneObject());
    StepFrames(1);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&b});
}

TEST_F(CameraMath, CullingMaskSelectsLayers) {
    Camera& cam = MakeCamera({}, {}, false);
    EXPECT_TRUE(cam.DrawsLayer(0) && cam.DrawsLayer(31));
    cam.cullingMask = 1 << 4;
    EXPECT_TRUE(cam.DrawsLayer(4));
    EXPECT_FALSE(cam.DrawsLayer(0));
    // The mask holds one bit per layer, 0 to 31, so layer 32 has no bit and must be refused.
    EXPECT_FALSE(cam.DrawsLayer(32));
}
