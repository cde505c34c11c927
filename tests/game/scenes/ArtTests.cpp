// The game's models as the templates hand them out: every boat the catalog
// sells has its own model in the game's frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameApp.h"
#include "game/scenes/Art.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

// Holds the models against assets/catalog.json, read straight from the source tree, so a boat
// added there is tested without a change here. Each item tagged "boat" gives its key, which names
// a template under "Boats/". The test instantiates that template and measures its mesh.
std::vector<std::string> CatalogBoats() {
    std::ifstream in(WAKELINE_SOURCE_DIR "/assets/catalog.json");
    const nlohmann::json catalog = nlohmann::json::parse(in);
    std::vector<std::string> keys;
    for (const auto& item : catalog.at("items"))
        for (const auto& tag : item.at("tags"))
            if (tag == "boat") keys.push_back(item.at("key").get<std::string>());
    return keys;
}

class BoatModels : public HeadlessGame {
protected:
    // Registration comes first, as the test loads the templates by name. It uses EXPECT because a
    // constructor cannot hold gtest's ASSERT.
    BoatModels() { EXPECT_TRUE(RegisterGame({}).empty()); }
};

TEST_F(BoatModels, EveryCatalogBoatHasItsOwnModelLyingAlongTheScreen) {
    const std::vector<std::string> keys = CatalogBoats();
    ASSERT_GE(keys.size(), 6u);
    std::vector<std::shared_ptr<Mesh>> seen;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const Template* t = Resources::Load("Boats/" + key);
        ASSERT_NE(t, nullptr);
        SceneObject& boat = Instantiate(*t, Vector3(0.0f), Quaternion::identity());
        const auto renderers = boat.GetComponentsInChildren<MeshRenderer>(true);
        ASSERT_EQ(renderers.size(), 1u) << "one mesh per boat keeps it one draw";
        const std::shared_ptr<Mesh>& mesh = renderers.front()->mesh;
        ASSERT_TRUE(mesh);
        EXPECT_GT(mesh->triangleCount(), 50);
        EXPECT_EQ(mesh->colors().size(), mesh->vertices().size()) << "painted in vertex colours";
        // Bow up the screen: longest along Y, and about the hit box's size.
        const Vector3 size = mesh->bounds().size();
        EXPECT_GT(size.y, size.x);
        EXPECT_GT(size.y, size.z);
        EXPECT_GT(size.y, 2.2f);
        EXPECT_LT(size.y, 4.0f);
        EXPECT_LT(size.x, 3.2f);
        // Compares the vertices, not the pointers, so a copied or merely repainted hull fails too.
        for (const auto& other : seen) EXPECT_NE(other->vertices(), mesh->vertices()) << "a model of its own";
        seen.push_back(mesh);
    }
    // An unknown key gives null, not some default hull.
    EXPECT_EQ(Art::Boat("submarine", Color::white()), nullptr);
}

}  // namespace
}  // namespace wl::test
