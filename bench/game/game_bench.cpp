// Whole-game costs measured in-process: loading the gameplay scene (the menu-to-level
// hand-over), one headless frame of a level in flight, one frame of the main menu, and parsing
// the shipped scene data, which every start of the game pays.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/runtime/harness.h"
#include "app/scenedata/scenedata.h"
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

// Every scene, template and level file of the shipped assets parsed from memory (the files are
// read once, before the timing): a level started through the menu parses nearly all of them,
// since the gameplay scene places every level's template.
void BM_ParseShippedSceneData(benchmark::State& state) {
    std::filesystem::path assets = sky::Runtime::findAssets(sky::RuntimeOptions{});
    std::vector<std::string> texts;
    std::size_t bytes = 0;
    for (const char* dir : {"scenes", "templates", "levels"}) {
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(assets / dir, ec)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path(), std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            bytes += texts.back().size();
        }
    }
    for (auto _ : state) {
        for (const auto& t : texts) benchmark::DoNotOptimize(sky::data::Json::parse(t));
    }
    state.counters["files"] = static_cast<double>(texts.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ParseShippedSceneData)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
