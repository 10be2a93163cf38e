// Settings store latency: a durable write (one transaction, synced) and a read, both through the
// kept statements. Each iteration is timed on its own so the median and the 99th percentile can
// be reported; write latency has a long tail from the disk's sync.
// The store lives under SKY_BENCH_DIR when set (point it at the disk you care about), otherwise
// under the system temp folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/engine/log.h"
#include "app/store/store.h"

namespace {

namespace fs = std::filesystem;

fs::path benchDir() {
    const char* env = std::getenv("SKY_BENCH_DIR");
    fs::path base = env != nullptr ? fs::path(env) : fs::temp_directory_path();
    std::string pattern = (base / "sky_store_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

template <typename Body>
void timeEach(benchmark::State& state, Body body) {
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        body(i++);
        auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    reportPercentiles(state, micros);
}

void BM_WriteInt(benchmark::State& state) {
    sky::log::setQuiet(true);
    fs::path dir = benchDir();
    {
        auto store = sky::SettingsStore::open(dir);
        timeEach(state, [&](int i) { store->setInt("totalCoins_Earned", i); });
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_WriteInt)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_WriteFloatManyKeys(benchmark::State& state) {
    sky::log::setQuiet(true);
    fs::path dir = benchDir();
    {
        auto store = sky::SettingsStore::open(dir);
        timeEach(state, [&](int i) {
            store->setFloat("key_" + std::to_string(i % 64), static_cast<float>(i));
        });
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_WriteFloatManyKeys)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// What a level end costs: four keys set in one frame, each its own durable commit or held and
// committed once, as the game runs the store.
void levelEnd(benchmark::State& state, sky::SettingsStore::Commits mode) {
    sky::log::setQuiet(true);
    fs::path dir = benchDir();
    {
        auto store = sky::SettingsStore::open(dir);
        store->setCommits(mode);
        timeEach(state, [&](int i) {
            store->setInt("unlockLevel", i);
            store->setInt("totalCoins_Earned", 100 * i);
            store->setInt("Selected_level", i % 12 + 1);
            store->setInt("ChartBoastPart", i % 2);
            store->commit();
        });
    }
    fs::remove_all(dir);
}
void BM_LevelEndEachWrite(benchmark::State& state) {
    levelEnd(state, sky::SettingsStore::Commits::EachWrite);
}
void BM_LevelEndHeld(benchmark::State& state) {
    levelEnd(state, sky::SettingsStore::Commits::Held);
}
BENCHMARK(BM_LevelEndEachWrite)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelEndHeld)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_ReadInt(benchmark::State& state) {
    sky::log::setQuiet(true);
    fs::path dir = benchDir();
    {
        auto store = sky::SettingsStore::open(dir);
        for (int k = 0; k < 64; ++k)
            store->setInt("key_" + std::to_string(k), k);
        std::vector<std::string> keys;
        for (int k = 0; k < 64; ++k)
            keys.push_back("key_" + std::to_string(k));
        timeEach(state, [&](int i) { benchmark::DoNotOptimize(store->getInt(keys[i % 64])); });
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ReadInt)->Iterations(100000)->Unit(benchmark::kMicrosecond);

void BM_OpenWithBackup(benchmark::State& state) {
    sky::log::setQuiet(true);
    fs::path dir = benchDir();
    {
        auto store = sky::SettingsStore::open(dir);
        for (int k = 0; k < 64; ++k)
            store->setInt("key_" + std::to_string(k), k);
    }
    timeEach(state, [&](int) { benchmark::DoNotOptimize(sky::SettingsStore::open(dir)); });
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenWithBackup)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
