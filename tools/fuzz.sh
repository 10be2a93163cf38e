#!/usr/bin/env bash
# Builds the scene-data fuzzer with clang and runs it for a bounded time on a corpus made
# from the shipped scenes, templates and levels.  Usage: tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
command -v clang++ >/dev/null || { echo "clang++ not installed: fuzzing skipped"; exit 0; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_COMPILER=clang -DSKY_FUZZ=ON -DSKY_BUILD_TESTS=OFF -DSKY_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -Wno-error" >/dev/null
cmake --build build-fuzz --target fuzz_scenedata
corpus=build-fuzz/corpus
mkdir -p "$corpus"
for f in assets/scenes/*.json assets/templates/*.json assets/levels/*.json; do
    [ -f "$f" ] && cp "$f" "$corpus/$(basename "$(dirname "$f")")_$(basename "$f")"
done
SKY_FUZZ_ASSETS=assets build-fuzz/tests/fuzz/fuzz_scenedata "$corpus" -max_total_time="$seconds" \
    -max_len=65536 -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 -artifact_prefix=build-fuzz/
