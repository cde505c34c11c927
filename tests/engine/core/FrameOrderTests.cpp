// Pins the frame order written in engine/core/Engine.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {
// Filled by the component hooks, the routines and the phase handlers alike, so their order against
// each other can be compared in one list.
std::vector<std::string> calls;

class Recorder : public Component {
public:
    void OnCreate() override { calls.push_back("OnCreate"); }
    void OnEnable() override { calls.push_back("OnEnable"); }
    void OnStart() override {
        calls.push_back("OnStart");
        // Both routines and the delayed call are queued from OnStart with no waiting time, so all
        // three come due in this same frame.
        StartRoutine(Seconds());
        StartRoutine(FrameEnd());
        Invoke("Delayed", 0);
    }
    void OnFixedUpdate() override { calls.push_back("OnFixedUpdate"); }
    void OnUpdate() override { calls.push_back("OnUpdate"); }
    void OnLateUpdate() override { calls.push_back("OnLateUpdate"); }
    void OnGui() override { calls.push_back("OnGui"); }
    void OnDisable() override { calls.push_back("OnDisable"); }
    void OnDestroy() override { calls.push_back("OnDestroy"); }
    void Delayed() { calls.push_back("Invoke"); }
    // Lets Invoke find a method by its name. The table is static, so it is built once, on the
    // first call.
    const InvocableTable* Invocables() const override {
        static const InvocableTable t = InvocableTable::Of<Recorder>({{"Delayed", &Recorder::Delayed}});
        return &t;
    }

private:
    Routine Seconds() {
        // A wait of zero still suspends: the routine goes on after OnUpdate of the same frame, not
        // inside OnStart.
        co_await WaitForSeconds{0};
        calls.push_back("routine:seconds");
    }
    Routine FrameEnd() {
        co_await EndOfFrame{};
        calls.push_back("routine:endOfFrame");
        // Ends the object from inside the frame, which puts OnDisable and OnDestroy after this
        // routine and before the endOfFrame handlers.
        Destroy(sceneObject());
    }
};

class FrameOrder : public test::HeadlessGame {};
}  // namespace

TEST_F(FrameOrder, EveryHookAndPhaseRunsInTheDocumentedOrder) {
    calls.clear();
    for (auto [phase, name] : {std::pair{EnginePhase::Input, "phase:input"}, {EnginePhase::FixedStep, "phase:physics"},
                               {EnginePhase::Tweens, "phase:tweens"}, {EnginePhase::Render, "phase:render"},
                               {EnginePhase::Gui, "phase:gui"}, {EnginePhase::EndOfFrame, "phase:endOfFrame"}})
        engine().AddPhaseHandler(phase, [n = std::string(name)] { calls.push_back(n); });
    // A 0.02 s frame runs exactly one fixed step.
    platform().clock().SetStep(0.02);

    auto& o = SceneObject::Create("recorder");
    o.AddComponent<Recorder>();
    // Adding to an active object creates and enables the component at once, while OnStart waits
    // for the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"OnCreate", "OnEnable"}));
    calls.clear();

    StepFrames(1);
    const std::vector<std::string> expected{
        "phase:input",   "OnStart",         "OnFixedUpdate",    "phase:physics", "OnUpdate",
        "routine:seconds", "Invoke",        "phase:tweens",     "OnLateUpdate",  "phase:render",
        "OnGui",         "phase:gui",       "routine:endOfFrame", "OnDisable",   "OnDestroy",
        "phase:endOfFrame"};
    EXPECT_EQ(calls, expected);
    // One frame was enough to remove the recorder completely.
    EXPECT_EQ(engine().objectCount(), 0u);
}
