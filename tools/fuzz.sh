#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time: the scene-data loader on a
# corpus made from the shipped scenes, templates and levels, and the settings store's opener
# on a corpus of real settings files.  Usage: tools/fuzz.sh [SECONDS_EACH]
# `tools/fuzz.sh build` only builds the fuzzers (so a caller can build them ahead of the run).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
command -v clang++ >/dev/null || { echo "clang++ not installed: fuzzing skipped"; exit 0; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_COMPILER=clang -DSKY_FUZZ=ON -DSKY_BUILD_TESTS=OFF -DSKY_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -Wno-error" >/dev/null
cmake --build build-fuzz --target fuzz_scenedata fuzz_store
[ "$seconds" = build ] && exit 0
# Inputs that once failed run first, as they are (each file is one input).
build-fuzz/tests/fuzz/fuzz_store tests/fuzz/regressions/store/*
corpus=build-fuzz/corpus
mkdir -p "$corpus"
for f in assets/scenes/*.json assets/templates/*.json assets/levels/*.json; do
    [ -f "$f" ] && cp "$f" "$corpus/$(basename "$(dirname "$f")")_$(basename "$f")"
done

# Store corpus: settings files as the game writes them, each behind a layout byte (see the
# fuzzer), with and without a backup and a log beside them.
store_corpus=build-fuzz/store-corpus
mkdir -p "$store_corpus"
if [ -z "$(ls -A "$store_corpus")" ]; then
    python3 - "$store_corpus" <<'PY'
import os, sqlite3, sys, tempfile
out = sys.argv[1]
rows = [("unlockLevel", "int", 5), ("totalCoins_Earned", "int", 1200), ("savedVolume", "float", 0.5),
        ("unlockedPlane_1", "text", "yes"), ("Selected_level", "int", 3)]
for n, journal in enumerate(["delete", "wal"]):
    path = os.path.join(tempfile.mkdtemp(), "s.db")
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode=%s" % journal)
    db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)")
    db.executemany("INSERT INTO kv VALUES(?, ?, ?)", rows[: 2 + 3 * n])
    db.commit()
    db.close()
    data = open(path, "rb").read()
    for layout in (0, 1, 2, 3):
        open(os.path.join(out, "settings_%d_%d" % (n, layout)), "wb").write(bytes([layout]) + data)
PY
fi
# Each fuzzer is single-threaded: on two or more cores they run side by side, each for the
# full time on a core of its own, and their reports are printed one after the other.
source tools/parallel.sh
par_run "--- fuzzing the scene-data loader for ${seconds}s" env SKY_FUZZ_ASSETS=assets \
    build-fuzz/tests/fuzz/fuzz_scenedata "$corpus" -max_total_time="$seconds" \
    -max_len=65536 -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 -artifact_prefix=build-fuzz/
par_run "--- fuzzing the store opener for ${seconds}s" \
    build-fuzz/tests/fuzz/fuzz_store "$store_corpus" -max_total_time="$seconds" -max_len=65536 \
    -rss_limit_mb=4096 -timeout=10 -print_final_stats=1 -artifact_prefix=build-fuzz/store-
par_wait
