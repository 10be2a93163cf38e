// Engine frame overhead: one frame of the loop with N scene objects that each carry a
// per-frame component, so the cost of the loop itself (dispatch, physics-step bookkeeping,
// sequences) shows up per object.
#include <benchmark/benchmark.h>

#include "app/engine/engine.h"

namespace {

class Spinner : public sky::Component {
    SKY_COMPONENT(Spinner)
public:
    float angle = 0;
    void onUpdate() override { angle += static_cast<float>(world().time().deltaTime); }
};

class Waiter : public sky::Component {
    SKY_COMPONENT(Waiter)
public:
    sky::Sequence loop() {
        for (;;) co_await sky::waitSeconds(0.05);
    }
    void onStart() override { startSequence(loop()); }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    sky::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.createObject("o").addComponent<Spinner>();
    world.frame(1.0 / 60);
    for (auto _ : state) world.frame(1.0 / 60);
    state.counters["objects"] = n;
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSequences(benchmark::State& state) {
    sky::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.createObject("o").addComponent<Waiter>();
    world.frame(1.0 / 60);
    for (auto _ : state) world.frame(1.0 / 60);
    state.counters["sequences"] = n;
}
BENCHMARK(BM_FrameWithSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    sky::World world;
    for (auto _ : state) {
        sky::SceneObject& root = world.createObject("root");
        for (int i = 0; i < 20; ++i) world.createObject("child", &root).addComponent<Spinner>();
        world.destroy(root);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
