// The game's hot path in miniature: many objects falling down the water while
// each one's scale is tweened, stepped through the real headless frame loop.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
using namespace wl;

struct SharedSpeed {
    static inline float value = 4.0f;
};

class Faller : public Component {
public:
    void OnUpdate() override {
        Transform& t = transform();
        Vector3 p = t.localPosition();
        p.y -= SharedSpeed::value * Time::deltaTime;
        p.x = std::min(p.x, 6.0f);
        if (p.y < -60.0f) p.y = 60.0f;
        t.SetLocalPosition(p);
    }
};

void BM_MoversAndTweens(benchmark::State& state) {
    HeadlessPlatform platform;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = SceneObject::Create("mover");
        o.transform().SetLocalPosition({float(i % 13) - 6.0f, float(i % 120) - 60.0f, 0.0f});
        o.AddComponent<Faller>();
        Tweens::Scale(o.transform(), 2.0f, 1000.0f).Ease(Ease::OutBounce);
    }
    platform.engine().Step();
    // The reported time is microseconds per frame.
    for (auto _ : state) platform.engine().Step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MoversAndTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace
