/*
 * Runs SceneManager inside a headless game and checks when scene requests take effect. The fixture
 * registers three scenes, and each one's builder makes a root object carrying a Marker. The
 * fixture also logs the sceneLoaded signal into a list of names. The tests queue a load or unload,
 * step a frame, then look at the scene count, the active scene and the objects that remain.
 * Stepping is essential, because a request changes nothing until a frame runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {
// Has no behaviour; counting these tells how many scene roots exist, since a builder adds exactly
// one.
class Marker : public Component {};

class Scenes : public test::HeadlessGame {
protected:
    std::vector<std::string> loaded;
    // Declared after loaded, so it is destroyed before the vector its callback appends to.
    ScopedConnection onLoaded;

    Scenes() {
        // The first element spells out std::pair because the list's type is deduced from it; the
        // bare braces after it could not supply one.
        for (auto [name, index] : {std::pair{"Intro", 0}, {"Main", 1}, {"Menu", 2}})
            SceneManager::Register(name, index, [n = std::string(name)](Scene) {
                SceneObject::Create(n + " root").AddComponent<Marker>();
            });
        // Additive loads are logged with a "+", so the list shows both order and mode, as in
        // "Menu+".
        onLoaded = SceneManager::sceneLoaded.Connect([this](Scene s, LoadSceneMode m) {
            loaded.push_back(s.name() + (m == LoadSceneMode::Additive ? "+" : ""));
        });
    }
};
}  // namespace

TEST_F(Scenes, LoadsCompleteBetweenFramesAndSingleReplacesWhileAdditiveStacks) {
    auto op = SceneManager::LoadScene("Main");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    // The builder has not run yet, so its root cannot be found.
    EXPECT_EQ(SceneObject::Find("Main root"), nullptr);
    StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");

    SceneManager::LoadScene(2, LoadSceneMode::Additive);
    StepFrames(1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
    EXPECT_NE(SceneObject::Find("Main root"), nullptr);
    EXPECT_NE(SceneObject::Find("Menu root"), nullptr);

    // Reloading the scene that is already active still replaces everything: the old Main and Menu
    // roots go and one new Main root is built, which leaves a single Marker.
    SceneManager::LoadScene("Main");
    StepFrames(1);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneObject::Find("Menu root"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Main", "Menu+", "Main"}));
}

TEST_F(Scenes, KeptObjectsSurviveSingleLoadsAndNewObjectsJoinTheActiveScene) {
    SceneManager::LoadScene("Main");
    StepFrames(1);
    auto& keeper = SceneObject::Create("keeper");
    auto& child = SceneObject::Create("child", &keeper.transform());
    EXPECT_EQ(keeper.sceneHandle(), SceneManager::GetActiveScene().handle());
    KeepAcrossScenes(child);  // keeps the whole tree
    SceneManager::LoadScene("Intro");
    StepFrames(1);
    EXPECT_TRUE(keeper.alive());
    EXPECT_TRUE(child.alive());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Intro");
}

TEST_F(Scenes, UnloadIsAsynchronousAndUnknownScenesDoNothing) {
    SceneManager::LoadScene("Main");
    // Both requests wait for the same frame and apply in call order, so Menu is added on top of
    // Main rather than being replaced by it.
    SceneManager::LoadScene("Menu", LoadSceneMode::Additive);
    StepFrames(1);
    // A Ref can be tested after its target is destroyed, which a plain pointer would not allow.
    Ref<Marker> menuMarker(SceneObject::Find("Menu root")->GetComponent<Marker>());
    auto op = SceneManager::UnloadSceneAsync("Menu");
    ASSERT_TRUE(op);
    EXPECT_TRUE(menuMarker);
    StepFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(menuMarker);
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    EXPECT_EQ(SceneManager::LoadScene("Gallery"), nullptr);
    StepFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
}

TEST_F(Scenes, BuildIndexLookupByNameOrPath) {
    struct Case {
        std::string query;
        int index;
    };
    // A path matches by its last part, so "Scenes/Menu" finds Menu at 2; unknown and empty queries
    // give -1.
    for (const Case& c : std::vector<Case>{{"Main", 1}, {"Scenes/Menu", 2}, {"Intro", 0}, {"Gallery", -1}, {"", -1}})
        EXPECT_EQ(SceneManager::GetBuildIndexByScenePath(c.query), c.index) << c.query;
}
