// Engine frame overhead: one frame of the loop with N scene objects that each carry a
// per-frame component, so the cost of the loop itself (dispatch, physics-step bookkeeping,
// sequences) shows up per object.
#include <benchmark/benchmark.h>

#include <vector>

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

// Component look-ups. A scene of 2,000 objects (40 roots of 50 children), each carrying five
// components of different types; the type looked for is the last one on each object.
template <int N>
class Part : public sky::Component {
    SKY_COMPONENT(Part)
public:
    bool wantsUpdate() const override { return false; }
};

void buildLookupScene(sky::World& world) {
    for (int r = 0; r < 40; ++r) {
        sky::SceneObject& root = world.createObject("root");
        for (int c = 0; c < 50; ++c) {
            sky::SceneObject& o = world.createObject("child", &root);
            o.addComponent<Part<0>>();
            o.addComponent<Part<1>>();
            o.addComponent<Part<2>>();
            o.addComponent<Part<3>>();
            o.addComponent<Part<4>>();
        }
    }
}

// component<T>() on every object of the scene: the per-object type test.
void BM_ComponentOnEachObject(benchmark::State& state) {
    sky::World world;
    buildLookupScene(world);
    std::vector<sky::SceneObject*> objects;
    world.forEachObject([&](sky::SceneObject& o) { objects.push_back(&o); });
    for (auto _ : state) {
        int found = 0;
        for (auto* o : objects) found += o->component<Part<4>>() != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_ComponentOnEachObject)->Unit(benchmark::kMicrosecond);

// findComponents<T>() asked again and again while the scene stays as it is (a per-frame
// look-up such as the keyboard shortcuts').
void BM_FindComponentsUnchangedScene(benchmark::State& state) {
    sky::World world;
    buildLookupScene(world);
    for (auto _ : state) benchmark::DoNotOptimize(world.findComponents<Part<4>>().size());
}
BENCHMARK(BM_FindComponentsUnchangedScene)->Unit(benchmark::kMicrosecond);

// The same when every look-up follows a change of the scene (an object switched off and on):
// the worst case, a walk of the whole scene each time.
void BM_FindComponentsAfterEachChange(benchmark::State& state) {
    sky::World world;
    buildLookupScene(world);
    sky::SceneObject& some = *world.roots().front()->children().front();
    for (auto _ : state) {
        some.setActive(!some.activeSelf());
        benchmark::DoNotOptimize(world.findComponents<Part<4>>().size());
    }
}
BENCHMARK(BM_FindComponentsAfterEachChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
