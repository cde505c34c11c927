/*
 * Follows scene objects and components from creation to removal and checks which hooks run, when,
 * and how often. Logged components write their hooks to one shared journal, and the tests change
 * active or enabled state, step frames and compare the lines. Other tests cover references to
 * destroyed objects, building from templates, the finders, and resources looked up by path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
};
// Shared by every Logged component. It outlives a single test, so the fixture clears it before
// each one.
Journal journal;

class Logged : public Component {
public:
    std::string id = "c";
    void OnCreate() override { journal.Add(id + ":create"); }
    void OnEnable() override { journal.Add(id + ":enable"); }
    void OnStart() override { journal.Add(id + ":start"); }
    // Counted and not journalled, so the expected lines don't depend on how many frames a test
    // steps.
    void OnUpdate() override { ++updates; }
    void OnDisable() override { journal.Add(id + ":disable"); }
    void OnDestroy() override { journal.Add(id + ":destroy"); }
    int updates = 0;
};

class SiblingProbe : public Component {
public:
    bool sawSibling = false;
    // Looks only at the moment of waking, so the flag tells whether Logged was already there by
    // then.
    void OnCreate() override { sawSibling = GetComponent<Logged>() != nullptr; }
};

class Lifecycle : public test::HeadlessGame {
protected:
    Lifecycle() { journal.lines.clear(); }
};
}  // namespace

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndDisabledComponentWaitsToStart) {
    auto& o = SceneObject::Create("o");
    // Has to come before AddComponent, which would otherwise wake the component at once.
    o.SetActive(false);
    auto& c = o.AddComponent<Logged>();
    StepFrames(2);
    EXPECT_TRUE(journal.lines.empty());

    c.SetEnabled(false);
    o.SetActive(true);
    StepFrames(2);
    // Activation creates the component even though it is disabled, but enable and start wait for
    // SetEnabled(true).
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c:create"}));
    EXPECT_EQ(c.updates, 0);

    c.SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c:create", "c:enable", "c:start"}));
    EXPECT_EQ(c.updates, 1);

    o.SetActive(false);
    StepFrames(1);
    EXPECT_EQ(c.updates, 1);
    EXPECT_EQ(journal.lines.back(), "c:disable");
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndReactivationDoesNotStartAgain) {
    auto& parent = SceneObject::Create("parent");
    auto& child = SceneObject::Create("child", &parent.transform());
    auto& c = child.AddComponent<Logged>();
    StepFrames(1);
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // A child keeps its own active flag when its parent is switched off; only the combined state
    // changes.
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    StepFrames(1);
    // There is one create and one start, but enable comes twice. The two updates are one from each
    // frame stepped.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c:create", "c:enable", "c:start", "c:disable", "c:enable"}));
    EXPECT_EQ(c.updates, 2);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenTestFalse) {
    auto& o = SceneObject::Create("o");
    auto& child = SceneObject::Create("child", &o.transform());
    auto& c = child.AddComponent<Logged>();
    Ref<Logged> ref(&c);
    Ref<SceneObject> objRef(&o);
    StepFrames(1);
    Destroy(o);
    Destroy(o);  // twice is harmless
    // Destroy only marks the objects, so references hold until the frame ends. Destroying the
    // parent then takes the child and its component along.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(objRef);
    StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(journal.lines.back(), "c:destroy");

    // A new object may reuse the slot; the old ref must stay false.
    auto& again = SceneObject::Create("again");
    again.AddComponent<Logged>();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, TimedDestroyWaitsItsSecondsAndComponentDestroyLeavesTheObject) {
    auto& o = SceneObject::Create("o");
    auto& a = o.AddComponent<Logged>();
    auto& b = o.AddComponent<Logged>();
    Ref<Logged> ra(&a), rb(&b);
    Destroy(a, 0.5f);
    Destroy(b);
    StepFrames(1);
    EXPECT_TRUE(ra);
    EXPECT_FALSE(rb);
    // With the frame before it this comes to just under the 0.5 s delay, and the next 0.1 s goes
    // past it.
    StepSeconds(0.45f);
    EXPECT_TRUE(ra);
    StepSeconds(0.1f);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(o.alive());
    // Both components are gone but the object stays alive, as only the components were destroyed.
    EXPECT_TRUE(o.components().empty());
}

TEST_F(Lifecycle, InstantiateNamesTheCloneAndWakesItOnceTheTreeIsWhole) {
    Template t{"Rock", [](SceneObject& root) {
                   root.tag = "Enemy";
                   // Added before Logged on purpose: it can only see its sibling if OnCreate waits
                   // until the builder is done.
                   root.AddComponent<SiblingProbe>();
                   root.AddComponent<Logged>();
                   auto& child = SceneObject::Create("Glow", &root.transform());
                   child.AddComponent<Logged>().id = "child";
               }};
    auto& parent = SceneObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    auto& rock = Instantiate(t, Vector3(1, 2, 3), Quaternion::identity(), &parent.transform());
    EXPECT_EQ(rock.name, "Rock (Clone)");
    EXPECT_TRUE(rock.GetComponent<SiblingProbe>()->sawSibling);
    // The root wakes fully before its child. There are no start lines because no frame has run.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"c:create", "c:enable", "child:create", "child:enable"}));
    EXPECT_FLOAT_EQ(rock.transform().position().x, 1.0f);
    // The position passed in is in world space: with the parent at x = 10, a world x of 1 is a
    // local x of -9.
    EXPECT_FLOAT_EQ(rock.transform().localPosition().x, -9.0f);
    EXPECT_EQ(SceneObject::FindWithTag("Enemy"), &rock);
    ASSERT_NE(rock.transform().Find("Glow"), nullptr);
}

TEST_F(Lifecycle, FindersAndGetComponentFamilyRespectInactiveObjects) {
    auto& root = SceneObject::Create("root");
    auto& hidden = SceneObject::Create("hidden", &root.transform());
    hidden.tag = "Secret";
    auto& c = hidden.AddComponent<Logged>();
    hidden.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Logged>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Logged>(true), &c);
    // The search begins at the component's own object, so it finds itself.
    EXPECT_EQ(c.GetComponentInParent<Logged>(true), &c);
    EXPECT_EQ(FindObjectOfType<Logged>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Logged>(true), &c);
    // Lookup by tag passes over inactive objects and has no argument here to include them.
    EXPECT_EQ(SceneObject::FindWithTag("Secret"), nullptr);
    hidden.SetActive(true);
    EXPECT_EQ(SceneObject::Find("hidden"), &hidden);
    EXPECT_EQ(FindObjectsOfType<Logged>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Logged>().size(), 1u);
}

TEST_F(Lifecycle, ResourcesListTemplatesByFolder) {
    // No builder is needed, since these templates are only looked up and never instantiated.
    Resources::Register("Enemies/Easy", Template{"Rock", nullptr});
    Resources::Register("Enemies/Easy", Template{"Cliff", nullptr});
    Resources::Register("Enemies/Hard", Template{"Wall", nullptr});
    auto easy = Resources::LoadAll("Enemies/Easy");
    ASSERT_EQ(easy.size(), 2u);
    // Templates come back in the order they were registered, and Hard's are left out.
    EXPECT_EQ(easy[1]->name, "Cliff");
    EXPECT_TRUE(Resources::LoadAll("Enemies/None").empty());
    EXPECT_EQ(Resources::Load("Enemies/Hard/Wall")->name, "Wall");
    EXPECT_EQ(Resources::Load("Enemies/Hard/Nope"), nullptr);
    // Empties the registry, so registered templates don't carry over.
    Statics::ResetAll();
    EXPECT_TRUE(Resources::LoadAll("Enemies/Easy").empty());
}

TEST_F(Lifecycle, TextResourcesComeFromTheDataFolder) {
    test::TempFolder assets;
    {
        std::ofstream(assets.path() / "Credits.txt") << "Made by the Wakeline team";
    }
    ::setenv("WAKELINE_ASSETS", assets.path().c_str(), 1);
    // The name is given without its extension, and LoadText finds Credits.txt. A name with no file
    // gives nullopt, not an empty string.
    EXPECT_EQ(Resources::LoadText("Credits"), "Made by the Wakeline team");
    EXPECT_EQ(Resources::LoadText("Missing"), std::nullopt);
    ::unsetenv("WAKELINE_ASSETS");
}
