#!/usr/bin/env bash
# The long reliability runs (./test --soak): a thousand kills in the middle of store writes,
# a thousand gameplay-scene reloads with memory watched, a thousand killed bot campaigns, the
# bots' demos of every level for seeds 1-6 with the default advertising stand-in (the flight
# levels with each of the four aeroplanes), the clumsy bot on levels 1, 2, 3 and 5 for seeds
# 1-10, and ten minutes of fuzzing of the scene loader and
# of the store opener each.
# Usage: tools/soak.sh BUILD_DIR
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0

echo "--- store: SIGKILL during writes, 1000 runs"
SKY_STORE_KILL_RUNS=1000 "$build/tests/app/store/test_store" --gtest_filter='StoreKill*' || status=1

echo "--- 1000 gameplay-scene reloads (resident memory must stay flat)"
SKY_RELOADS=1000 "$build/tests/e2e/test_e2e" --gtest_filter='Reload*' || status=1

echo "--- 1000 bot campaigns killed with SIGKILL at random moments (default advertising stand-in)"
tools/kill_campaign.sh "$build/skyport" 1000 || status=1

echo "--- demos: every level, seeds 1-6, random adverts, aeroplanes 0-3 on the flight levels"
DEMO_LOGS="$build/demo-matrix-logs" tools/demo_matrix.sh "$build/skyport" || status=1

echo "--- the clumsy bot: levels 1, 2, 3 and 5, seeds 1-10, at least 9 in 10 each"
DEMO_LOGS="$build/clumsy-matrix-logs" tools/clumsy_matrix.sh "$build/skyport" || status=1

echo "--- fuzzing the scene-data loader and the store opener, 10 minutes each"
tools/fuzz.sh 600 || status=1
exit $status
