// Rays, overlap queries, layer masks and collider bounds.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace wl::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAre;

// Layer names are static and shared by the whole process, so they are reset at the start to drop
// names set elsewhere, and at the end so that "Hazards" does not leak into later tests.
TEST(LayerMaskTest, NamesAndMasks) {
    LayerMask::ResetStatics();
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Hazards"), -1);
    // An unknown name adds no bit. Its layer number is -1, which must never be used as a shift
    // count.
    EXPECT_EQ(LayerMask::GetMask("Default", "Water", "NoSuchLayer").value, (1u << 0) | (1u << 4));
    LayerMask::SetLayerName(8, "Hazards");
    EXPECT_EQ(LayerMask::GetMask("Hazards").value, 1u << 8);
    EXPECT_EQ(LayerMask::LayerToName(8), "Hazards");
    // A valid layer without a name and a number past the last layer both give an empty string.
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_FALSE(LayerMask(LayerMask::DEFAULT_RAYCAST_LAYERS).Contains(LayerMask::NameToLayer("Ignore Raycast")));
    LayerMask::ResetStatics();
    EXPECT_EQ(LayerMask::NameToLayer("Hazards"), -1);
}

class QueryTest : public PhysicsTest {
protected:
    // Lays the targets out along +x, each differing in one way that a query can filter on: the
    // rock and coin by layer, the coin also as a trigger, and the marker by the ignored layer.
    // "behind" sits at negative x and must not appear for a ray cast forwards.
    QueryTest() {
        LayerMask::SetLayerName(8, "Hazards");
        LayerMask::SetLayerName(9, "Pickups");
        rock = &Box("rock", {3, 0, 0}, {1, 1, 1}, false, Body::None);
        rock->transform().SetEulerAngles({0, 0, 30});
        rock->layer = 8;
        buoy = &Sphere("buoy", {5, 0, 0}, 1, false, Body::None);
        coin = &Sphere("coin", {8, 0, 0}, 0.5f, true, Body::None);
        coin->layer = 9;
        marker = &Box("marker", {10, 0, 0}, {1, 1, 1}, false, Body::None);
        marker->layer = LayerMask::IGNORE_RAYCAST_LAYER;
        Sphere("behind", {-4, 0, 0}, 1, false, Body::None);
    }

    // Keeps the order of the hits, so callers can check the sorting as well.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->name());
        return out;
    }

    SceneObject *rock, *buoy, *coin, *marker;
    // Where a ray along +x from the origin enters the rock turned by 30 degrees.
    const float rockEntry = 3 - 0.5f / std::cos(glm::radians(30.0f));
};

TEST_F(QueryTest, RaycastAllIsNearestFirstWithPointsAndNormals) {
    // Distances are in world units, not multiples of the direction given: the buoy is at 5 - 1 =
    // 4, where an unnormalized ray would say 2. The marker is missing because the default mask
    // leaves its layer out.
    const auto hits = Physics::RaycastAll({0, 0, 0}, {2, 0, 0});  // direction need not be unit length
    ASSERT_THAT(Names(hits), ElementsAre("rock", "buoy", "coin"));
    // The turned box is entered 0.5 / cos 30 = 0.577 before its centre, at about 2.423. An
    // unturned box would give 2.5.
    EXPECT_NEAR(hits[0].distance, rockEntry, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, rockEntry, 1e-4f);
    const float c = std::cos(glm::radians(30.0f)), s = std::sin(glm::radians(30.0f));
    EXPECT_NEAR(glm::distance(hits[0].normal, Vector3(-c, -s, 0)), 0.0f, 1e-4f);  // the turned face
    EXPECT_NEAR(hits[1].distance, 4, 1e-4f);
    EXPECT_NEAR(glm::distance(hits[1].normal, Vector3(-1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 7.5f, 1e-4f);
}

struct MaskCase {
    const char* label;
    float maxDistance;
    LayerMask mask;
    bool hitTriggers;
    // Names in order of distance; empty means that the single raycast must find nothing either.
    std::vector<std::string> expected;
};

class RaycastMaskTest : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, MaskDistanceAndTriggersChooseTheHits) {
    const MaskCase& c = GetParam();
    Physics::queriesHitTriggers = c.hitTriggers;
    const LayerMask mask = c.mask;
    const auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, c.maxDistance, mask);
    EXPECT_THAT(Names(hits), ElementsAreArray(c.expected));
    // The single raycast has to agree with the first entry of the full list under the same
    // filters.
    const auto first = Physics::Raycast({0, 0, 0}, {1, 0, 0}, c.maxDistance, mask);
    // Must be an assert, since front() below may only be called on a list that is not empty.
    ASSERT_EQ(first.has_value(), !c.expected.empty());
    if (first) {
        EXPECT_EQ(first->collider->name(), c.expected.front());
    }
}

// The short ray ends at 3.5, after the rock at 2.42 but before the buoy at 4. The second mask
// holds only layers 0 and 9, which drops the rock on layer 8 and the marker.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastMaskTest,
    ::testing::Values(
        MaskCase{"AllLayersIncludingIgnoreRaycast", 100, LayerMask::ALL, true, {"rock", "buoy", "coin", "marker"}},
        MaskCase{"DefaultAndPickups", 100, (1u << 0) | (1u << 9), true, {"buoy", "coin"}},
        MaskCase{"NoTriggers", 100, LayerMask::DEFAULT_RAYCAST_LAYERS, false, {"rock", "buoy"}},
        MaskCase{"ShortRay", 3.5f, LayerMask::DEFAULT_RAYCAST_LAYERS, true, {"rock"}},
        MaskCase{"EmptyMask", 100, 0u, true, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// The ray starts at the buoy's centre, so the first hit is the coin, at 7.5 - 5 = 2.5. A zero
// direction can't be normalized and must give an empty result.
TEST_F(QueryTest, RayFromInsideSkipsThatColliderAndZeroDirectionHitsNothing) {
    const auto first = Physics::Raycast({5, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->collider->name(), "coin");
    EXPECT_NEAR(first->distance, 2.5f, 1e-4f);
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}).empty());
}

TEST_F(QueryTest, QueriesSkipDisabledColliders) {
    buoy->GetComponent<SphereCollider>()->SetEnabled(false);
    // A length of 6 would reach the buoy at 4 but not the coin at 7.5, so only the disabling
    // explains the missing buoy.
    EXPECT_THAT(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 6)), ElementsAre("rock"));
}

// The first sphere covers x from 3 to 7 on the axis and stops short of the coin at 7.5. In the
// last check the point lies inside the rock's bounds, which reach 0.683 from its centre, yet it is
// about 0.32 from the turned face, more than the radius of 0.1.
TEST_F(QueryTest, OverlapSphereUsesTheTurnedBoxAndTheMask) {
    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapSphere({5, 0, 0}, 2)) names.push_back(c->name());
    EXPECT_THAT(names, UnorderedElementsAre("rock", "buoy"));
    names.clear();
    for (Collider* c : Physics::OverlapSphere({5, 0, 0}, 2, LayerMask::GetMask("Default"))) names.push_back(c->name());
    EXPECT_THAT(names, ElementsAre("buoy"));
    // Within reach of the turned box's bounds, but not of the box itself.
    EXPECT_TRUE(Physics::OverlapSphere({3.6f, 0.6f, 0}, 0.1f).empty());
}

TEST_F(PhysicsTest, BoundsFollowScaleRotationAndParents) {
    SceneObject& parent = SceneObject::Create("parent");
    parent.transform().SetLocalScale({2, 2, 2});
    parent.AddComponent<Rigidbody>();
    SceneObject& o = SceneObject::Create("o", &parent.transform());
    o.transform().SetLocalPosition({1, 1, 1});
    o.transform().SetLocalScale({1, 1.5f, 0.5f});
    o.transform().SetLocalEulerAngles({0, 0, 90});
    // The scales multiply to (2, 3, 1), so the centre offset (0, 1, 0) becomes (0, 3, 0), and the
    // quarter turn about z takes it to (-3, 0, 0).
    auto& box = o.AddComponent<BoxCollider>(Vector3(1, 2, 4), Vector3(0, 1, 0));
    auto& sphere = o.AddComponent<SphereCollider>(0.5f);

    // Local half size (1, 3, 2) after scale, turned a quarter about z: (3, 1, 2).
    const Bounds b = box.bounds();
    // The object sits at (2, 2, 2) in the world, as its local position is doubled by the parent;
    // the turned offset then moves the centre to x = -1.
    EXPECT_NEAR(glm::distance(b.center, Vector3(2 - 3, 2, 2)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(b.extents, Vector3(3, 1, 2)), 0.0f, 1e-4f);
    EXPECT_NEAR(sphere.bounds().extents.x, 0.5f * 3, 1e-5f);  // the largest axis of the scale
    // The child has no Rigidbody, so its collider attaches to the one on the parent.
    EXPECT_EQ(box.attachedRigidbody(), parent.GetComponent<Rigidbody>());
    EXPECT_TRUE(b.Contains(b.max() - Vector3(0.01f)));
    EXPECT_FALSE(b.Contains(b.max() + Vector3(0, 0.01f, 0)));
}

}  // namespace
}  // namespace wl::test
