#!/usr/bin/env bash
# The whole game under AddressSanitizer, LeakSanitizer and UBSan: gameplay-scene reloads with
# memory watched, and the bots playing levels of every kind (flight, bus, car, car with
# trailer) through the menu. Any report fails the run.
# Usage: tools/asan_game.sh BUILD_DIR [RELOADS] [all]   (all: the whole campaign as well)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?build directory}
reloads=${2:-100}
# A small quarantine keeps freed memory from looking like growth to the reload check.
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=16:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
source tools/parallel.sh
status=0

# The runs are independent (each its own data folder) and go side by side, the long reload
# run first; each run's report is printed whole.
SKY_RELOADS=$reloads par_run "--- $reloads gameplay-scene reloads under the sanitizers" \
    "$build/tests/e2e/test_e2e" --gtest_brief=1 --gtest_filter='Reload*'

play() {
    local out
    out=$(mktemp -d)
    if "$build/skyport" --headless --test-ads --quiet --seed 7 --data-dir "$out" "$@" \
        >"$out/run.txt" 2>&1 && ! grep -qE "ERROR: |runtime error:" "$out/run.txt"; then
        echo "ok: $*"
        rm -rf "$out"
    else
        echo "FAILED under the sanitizers: skyport $*"
        grep -E -A30 "ERROR: |runtime error:" "$out/run.txt" | head -60
        rm -rf "$out"
        return 1
    fi
}

if [ "${3:-}" = all ]; then par_run "" play --campaign; fi
for level in 1 3 6 8 9; do par_run "" play --demo "$level"; done
par_wait || status=1
exit $status
