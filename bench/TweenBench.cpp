// The tween manager on the game's hot path: a frame of 1,000 live tweens, and
// the cost of starting and killing one. Both report heap allocations, which
// must stay at zero once the pool has grown.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
using namespace wl;

constexpr float FRAME = 1.0f / 60.0f;

// A third each: a float shortcut, a Vector3 shortcut, and a Tween::To through
// a getter and a setter, all endless yoyos on their own transforms.
void StartTweens(int count) {
    for (int i = 0; i < count; ++i) {
        Transform& t = SceneObject::Create("buoy").transform();
        const float length = 0.5f + 0.001f * static_cast<float>(i);
        Tween tween;
        switch (i % 3) {
            case 0: tween = Tweens::MoveY(t, 2.0f, length); break;
            case 1: tween = Tweens::LocalMove(t, {1, 2, 3}, length).Ease(Ease::InOutSine); break;
            default:
                tween = Tween::To([&t] { return t.localScale(); }, [&t](const Vector3& s) { t.SetLocalScale(s); },
                                  Vector3(1.5f), length)
                            .SetTarget(&t)
                            .Ease(Ease::OutBack);
                break;
        }
        tween.Loops(Tween::ENDLESS, LoopType::Yoyo);
    }
}

void BM_Tweens1000(benchmark::State& state) {
    HeadlessPlatform platform;
    StartTweens(1000);
    for (int i = 0; i < 10; ++i) Tweens::Update(FRAME, FRAME);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) Tweens::Update(FRAME, FRAME);
    const std::uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["live_tweens"] = Tweens::Count();
    Tweens::KillAll();
}
BENCHMARK(BM_Tweens1000)->Unit(benchmark::kMicrosecond);

void BM_TweenCreateKill(benchmark::State& state) {
    HeadlessPlatform platform;
    Transform& t = SceneObject::Create("buoy").transform();
    float value = 0;
    auto once = [&] {
        Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
            .SetTarget(&t)
            .OnComplete([&value] { value = 0; })
            .Kill();
    };
    // Grows the pool and its lists to their working size.
    for (int i = 0; i < 1000; ++i) once();
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) once();
    const std::uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_tween"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    Tweens::KillAll();
}
BENCHMARK(BM_TweenCreateKill);

}  // namespace
