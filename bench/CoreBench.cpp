// Frame-loop, event and routine costs of the engine core.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
using namespace wl;

// A small, fixed piece of work per update, the same in both loops being compared.
class Drifter : public Component {
public:
    float speed = 1.0f;
    void OnUpdate() override {
        Transform& t = transform();
        Vector3 p = t.localPosition();
        p.y -= speed * Time::deltaTime;
        // Wrapping from -60 to 60 keeps the position bounded however many iterations run.
        if (p.y < -60.0f) p.y = 60.0f;
        t.SetLocalPosition(p);
    }
};

// The scene holds the components and the vector only points at them, so the pointers are good only
// while the caller's platform lives. Callers create the platform first.
std::vector<Component*> Populate(int n) {
    std::vector<Component*> out;
    for (int i = 0; i < n; ++i) out.push_back(&SceneObject::Create("drifter").AddComponent<Drifter>());
    return out;
}

// The same components updated by the frame loop...
void BM_FrameLoopUpdate(benchmark::State& state) {
    HeadlessPlatform platform;
    Populate(static_cast<int>(state.range(0)));
    // One frame runs untimed, so first-frame work for the new components stays out of the result.
    platform.engine().Step();
    for (auto _ : state) platform.engine().Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameLoopUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ...and by a plain loop of virtual calls, for comparison.
void BM_PlainVirtualLoop(benchmark::State& state) {
    HeadlessPlatform platform;
    auto cs = Populate(static_cast<int>(state.range(0)));
    platform.engine().Step();
    // No Step runs in the timed loop to set the time, so it is fixed here: at speed 1 each call
    // moves a drifter down by 1/60.
    Time::deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        for (Component* c : cs) c->OnUpdate();
        // Makes the compiler treat the written positions as observed, so the stores can't be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EmptySceneFrame(benchmark::State& state) {
    HeadlessPlatform platform;
    for (auto _ : state) platform.engine().Step();
    // As a rate, the iteration count is divided by the elapsed time, which gives frames per
    // second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptySceneFrame);

struct Handler {
    int hits = 0;
    void On(int v) { hits += v; }
};

void BM_EventRaise100(benchmark::State& state) {
    Event<int> e;
    // Sized before the handlers are added, because the event is given their addresses and a
    // growing vector would move them.
    std::vector<Handler> hs(100);
    for (auto& h : hs) e.Add(&h, &Handler::On);
    for (auto _ : state) e.Raise(1);
    // Each raise adds 1 to every handler; reading the last one keeps the sums from being optimised
    // away.
    benchmark::DoNotOptimize(hs[99].hits);
}
BENCHMARK(BM_EventRaise100);

class Waiter : public Component {
public:
    Routine Brief() { co_await NextFrame{}; }
};

// Starts 1,000 routines that each wait one frame, and steps until all finished.
void BM_Routines1000(benchmark::State& state) {
    HeadlessPlatform platform;
    // One component is reused throughout; only the routines are new in each iteration.
    auto& w = SceneObject::Create("waiter").AddComponent<Waiter>();
    platform.engine().Step();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) w.StartRoutine(w.Brief());
        platform.engine().Step();
        platform.engine().Step();
    }
    // Counts routines, not frames, so the reported rate is for one start, wait and finish.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Routines1000)->Unit(benchmark::kMicrosecond);
}  // namespace
