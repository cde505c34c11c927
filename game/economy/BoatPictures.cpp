/*
 * Photographs the catalog's boat models off screen and registers each picture as the sprite its
 * icon entry names. Build sets up a studio with a disabled camera, and the first OnStart runs
 * TakeAll, which prepares one shared render texture and passes each boat to TakeOne. TakeOne
 * instantiates the model, fits the camera to it, draws, reads the pixels back and averages them
 * down. The static list owns the finished textures, since the sprites hold plain pointers to them.
 */
#include "game/economy/BoatPictures.h"

#include <chrono>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/storage/Application.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/recording/ModelCamera.h"
#include "kit/economy/Catalog.h"
#include "kit/economy/IconSprites.h"

namespace wl {
namespace {

// The supersampled picture averaged down, each colour weighted by its
// coverage so the edges do not darken against the clear background.
std::shared_ptr<Texture> Downsample(const std::vector<std::uint8_t>& pixels, int width, int height, int factor,
                                    const std::string& name) {
    // Pixels left over by this division are ignored; a texture created by TakeAll is an exact
    // multiple of the factor.
    const int w = width / factor, h = height / factor;
    auto picture = std::make_shared<Texture>(w, h, name);
    picture->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    // Rows are packed at four bytes a pixel. With width 8 and factor 2, the block
                    // for output pixel (1, 1) starts at (2 * 8 + 2) * 4 = 72.
                    const std::size_t i =
                        (static_cast<std::size_t>(y * factor + dy) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x * factor + dx)) * 4;
                    const float alpha = pixels[i + 3] / 255.0f;
                    r += pixels[i] / 255.0f * alpha;
                    g += pixels[i + 1] / 255.0f * alpha;
                    b += pixels[i + 2] / 255.0f * alpha;
                    a += alpha;
                }
            // One opaque red sample among three clear ones gives pure red at alpha 0.25. A block
            // without any coverage would divide by zero, so it becomes clear.
            const Color c = a > 0 ? Color(r / a, g / a, b / a, a / static_cast<float>(factor * factor)) : Color::clear();
            picture->SetPixel(x, y, c);
        }
    picture->Apply();
    return picture;
}

// Everything the model draws, in world space.
Bounds ModelBounds(SceneObject& model) {
    bool any = false;
    Vector3 lo(0.0f), hi(0.0f);
    for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>()) {
        const Bounds b = r->worldBounds();
        const Vector3 bl = b.center - b.extents, bh = b.center + b.extents;
        // The first box replaces lo and hi instead of merging with them. Merging would pull in the
        // world origin, a thousand units from the studio.
        lo = any ? glm::min(lo, bl) : bl;
        hi = any ? glm::max(hi, bh) : bh;
        any = true;
    }
    // A model without mesh renderers still gets a box at its position, so the camera has something
    // to frame.
    return any ? Bounds::FromMinMax(lo, hi) : Bounds(model.transform().position(), Vector3(1.0f));
}

}  // namespace

void BoatPictures::ResetStatics() {
    // The textures go together with the flag, so the next start takes a fresh set.
    pictures_.clear();
    taken_ = false;
    lastMs_ = 0;
}

BoatPictures& BoatPictures::Build() {
    SceneObject& studio = SceneObject::Create("Boat Pictures");
    studio.transform().SetPosition(STUDIO);
    SceneObject& lens = SceneObject::Create("Model Camera", &studio.transform());
    auto& camera = lens.AddComponent<Camera>();
    // Drawn only when a picture is taken, never in the frame.
    camera.SetEnabled(false);
    camera.fieldOfView = FIELD_OF_VIEW;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 100.0f;
    // Samples the model does not cover must have zero alpha, because Downsample weights by it.
    camera.backgroundColor = Color::clear();
    auto& settings = studio.AddComponent<ModelCamera>();
    settings.cam = &camera;
    settings.target = &studio;
    return studio.AddComponent<BoatPictures>();
}

void BoatPictures::OnStart() {
    if (taken_) return;
    // Set before the attempt, so a start without a backend or catalog also counts and later starts
    // do not try again.
    taken_ = true;
    const int n = TakeAll();
    if (n > 0 && Application::isDevelopmentBuild) {
        char line[96];
        std::snprintf(line, sizeof line, "boat pictures: %d taken in %.1f ms", n, lastMs_);
        Log::Info(line);
    }
}

int BoatPictures::TakeAll() {
    const auto start = std::chrono::steady_clock::now();
    ModelCamera* settings = GetComponent<ModelCamera>();
    if (!RenderBackend::current() || !settings || !settings->cam || !EconomyManager::catalog) return 0;
    // A zero or negative resolution is raised to one pixel each way.
    const glm::ivec2 size = glm::max(settings->resolution, glm::ivec2(1));
    if (!settings->renderTexture)
        settings->renderTexture =
            std::make_shared<RenderTexture>(size.x * SUPERSAMPLE, size.y * SUPERSAMPLE, 24, "Boat Picture");
    int taken = 0;
    for (const economy::ItemDefinition* item : EconomyManager::catalog->ItemsWithTag("boat")) {
        // Without an icon name there is nothing to register the sprite under, so the boat is
        // skipped.
        const std::string* icon = item->AssetDetail(economy::IconSprites::ASSET_ICON);
        if (icon && TakeOne(*settings, item->key, *icon)) ++taken;
    }
    lastMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return taken;
}

bool BoatPictures::TakeOne(ModelCamera& settings, const std::string& key, const std::string& name) {
    const Template* model = Resources::Load(std::string(PlayerTemplateManager::MODEL_FOLDER) + "/" + key);
    if (!model) return false;
    Transform& holder = settings.target ? settings.target->transform() : transform();
    SceneObject& boat = Instantiate(*model, holder.position(), holder.rotation() * Quaternion::Euler({0, 0, YAW}),
                                    &holder);
    // Far enough back that the whole model is in view, then the view
    // narrowed until the model just fills it, whatever its size.
    const Bounds bounds = ModelBounds(boat);
    // A sphere of radius r round the box fits a half angle h at distance r / sin h: radius 2 at 15
    // degrees needs about 7.73. The lower limit keeps the camera off the centre when the box is
    // empty.
    const float radius = std::max(glm::length(bounds.extents), 0.01f);
    const float distance = radius / std::sin(glm::radians(FIELD_OF_VIEW * 0.5f));
    Camera& camera = *settings.cam;
    camera.targetTexture = settings.renderTexture.get();
    camera.transform().SetPosition(bounds.center + glm::normalize(VIEW_FROM) * distance);
    camera.transform().LookAt(bounds.center, Vector3(0, 1, 0));
    // Read after the camera has been placed and turned, since the corners are measured from that
    // pose.
    const Matrix4 toCamera = camera.worldToCameraMatrix();
    float reach = 0.01f;  // the tangent of half the view the model needs
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the index choose the side on each axis: corner 5, binary 101, is
        // +x, -y, +z.
        const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const Vector3 v = Vector3(toCamera * Vector4(bounds.center + bounds.extents * sign, 1.0f));
        const float depth = std::max(std::abs(v.z), 0.01f);
        // Sideways reach is divided by the aspect ratio to compare it with the vertical reach. At
        // aspect 2, a sideways tangent of 0.3 asks for 0.15.
        reach = std::max({reach, std::abs(v.y) / depth, std::abs(v.x) / (depth * camera.aspect())});
    }
    // A reach of 0.2 becomes 0.212 with the margin, a view of about 23.9 degrees. The cap keeps
    // the view from growing wider than the one the distance was worked out for.
    camera.fieldOfView = std::min(FIELD_OF_VIEW, glm::degrees(2.0f * std::atan(reach * MARGIN)));
    RenderBackend& backend = *RenderBackend::current();
    const bool drawn = backend.DrawCameraNow(camera);
    const std::vector<std::uint8_t> pixels = drawn ? backend.ReadPixels(*settings.renderTexture) : std::vector<std::uint8_t>();
    // Out of every registry at once, so no frame ever draws it.
    boat.SetActive(false);
    Destroy(boat);
    const RenderTexture& rt = *settings.renderTexture;
    // A failed draw leaves the pixels empty, so this one test covers both a failed draw and a
    // short read. The model is already destroyed by now, so returning leaves nothing behind in the
    // studio.
    if (pixels.size() != static_cast<std::size_t>(rt.width()) * static_cast<std::size_t>(rt.height()) * 4) return false;
    auto picture = Downsample(pixels, rt.width(), rt.height(), SUPERSAMPLE,
                              settings.fileNameOverride.empty() ? name : settings.fileNameOverride + "-" + key);
    settings.result = picture;
    Sprite sprite;
    sprite.name = name;
    sprite.texture = picture.get();
    sprite.pixelRect = {0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())};
    SpriteRegistry::Register(sprite);
    // Moved last, because the sprite's size and pointer are taken from it above.
    pictures_.push_back(std::move(picture));
    return true;
}

}  // namespace wl
