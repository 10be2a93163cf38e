// Whole-game costs measured in-process: loading the gameplay scene (the menu-to-level
// hand-over), one headless frame of a level in flight, and one frame of the main menu.
#include <benchmark/benchmark.h>

#include "app/runtime/harness.h"
#include "app/store/store.h"
#include "game/skyport_game.h"

namespace {
sky::game::SkyportGame& skyportGame() {
    static sky::game::SkyportGame game;
    return game;
}
}  // namespace

namespace {

void BM_GameplaySceneLoad(benchmark::State& state) {
    sky::Harness h(skyportGame());
    h.boot(2);
    h.step(2);
    for (auto _ : state) {
        h.world().loadScene(2);
        h.step(1);  // the load happens at the end of the frame that asked for it
    }
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond);

void BM_MenuSceneLoad(benchmark::State& state) {
    sky::Harness h(skyportGame());
    h.boot(1);
    h.step(2);
    for (auto _ : state) {
        h.world().loadScene(1);
        h.step(1);
    }
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

void BM_HeadlessLevelFrame(benchmark::State& state) {
    sky::Harness h(skyportGame());
    h.boot(2);
    h.advance(3.0);  // past the loading screen; the aeroplane waits on the runway
    for (auto _ : state) h.step(1);
}
BENCHMARK(BM_HeadlessLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_HeadlessMenuFrame(benchmark::State& state) {
    sky::Harness h(skyportGame());
    h.boot(1);
    h.advance(3.0);
    for (auto _ : state) h.step(1);
}
BENCHMARK(BM_HeadlessMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
