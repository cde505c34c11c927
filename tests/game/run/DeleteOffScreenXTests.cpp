// The sideways remover: an object goes only once its whole box is beyond the
// left or the right edge of the field, and only while the switch is on.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/run/DeleteOffScreenX.h"
#include "game/run/GameManager.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

class OffScreenX : public test::HeadlessGame {
protected:
    OffScreenX() {
        GameManager::screenEdges.minX = -5;
        GameManager::screenEdges.maxX = 5;
    }
    // A 2-wide box centred at x.
    Ref<SceneObject> Box(float x) {
        SceneObject& o = SceneObject::Create("Drifter");
        o.transform().SetPosition({x, 3, 0});
        o.AddComponent<BoxCollider>(Vector3(2, 2, 2));
        o.AddComponent<DeleteOffScreenX>();
        return &o;
    }
};

TEST_F(OffScreenX, GoesOnlyWhenTheWholeBoxIsBeyondASideAndTheSwitchIsOn) {
    struct Case {
        float x;
        bool enabled;
        bool removed;
    };
    const Case cases[] = {
        {6.5f, true, true},     // wholly beyond the right edge
        {-6.5f, true, true},    // wholly beyond the left edge
        {5.5f, true, false},    // half across the right edge
        {-5.5f, true, false},   // half across the left edge
        {6.0f, true, false},    // its near side on the edge
        {0.0f, true, false},
        {6.5f, false, false},   // off: passive
        {-6.5f, false, false},
    };
    for (const Case& c : cases) {
        DeleteOffScreenX::ENABLED = c.enabled;
        const Ref<SceneObject> box = Box(c.x);
        StepFrames(2);
        EXPECT_EQ(!box, c.removed) << "box at " << c.x << (c.enabled ? " switched on" : " switched off");
        if (box) engine().Destroy(*box);
        StepFrames(1);
    }
}

TEST_F(OffScreenX, WithoutABoxNothingHappens) {
    DeleteOffScreenX::ENABLED = true;
    SceneObject& o = SceneObject::Create("No Box");
    o.transform().SetPosition({100, 0, 0});
    o.AddComponent<DeleteOffScreenX>();
    const Ref<SceneObject> kept = &o;
    StepFrames(2);
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace wl
