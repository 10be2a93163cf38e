#!/usr/bin/env bash
# Runs the clumsy bot (a keyboard-only player who sees only the screen, reacts 250 ms late and
# taps keys) over levels and seeds with the default advertising stand-in; prints one line per
# run and the success rate per level; exits 1 when a level falls below 9 runs in 10.
# Usage: tools/clumsy_matrix.sh SKYPORT [LEVELS] [SEEDS] [JOBS]
#   LEVELS, SEEDS: space-separated lists (defaults: levels 1 2 3 5, seeds 1-10); JOBS: runs at
#   a time (default 4). With DEMO_LOGS=DIR set, the log of every failed run is kept there.
set -uo pipefail
skyport=${1:?usage: clumsy_matrix.sh SKYPORT [LEVELS] [SEEDS] [JOBS]}
levels=${2:-"1 2 3 5"}
seeds=${3:-"1 2 3 4 5 6 7 8 9 10"}
jobs=${4:-4}

one() {
    local level=$1 seed=$2 skyport=$3 out last data rc
    data=$(mktemp -d)
    out=$(timeout 900 "$skyport" --headless --demo "$level" --seed "$seed" --bot clumsy --data-dir "$data" --quiet 2>/dev/null)
    rc=$?
    if [ $rc != 0 ] && [ -n "${DEMO_LOGS:-}" ]; then
        mkdir -p "$DEMO_LOGS" && cp "$data/skyport.log" "$DEMO_LOGS/clumsy-level$level-seed$seed.log" 2>/dev/null
    fi
    rm -rf "$data"
    last=$(grep -E "^level $level (completed|failed)" <<<"$out" | tail -1)
    [ -z "$last" ] && last="no result line (exit $rc)"
    if [ $rc = 0 ]; then echo "PASS level $level seed $seed: $last"; else echo "FAIL level $level seed $seed: $last"; fi
}
export -f one

runs=()
for level in $levels; do for seed in $seeds; do runs+=("$level $seed"); done; done
results=$(printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c "one {} '$skyport'")
sort -k3,3n -k5,5n <<<"$results"
status=0
for level in $levels; do
    total=$(grep -c "level $level seed" <<<"$results")
    passed=$(grep -c "^PASS level $level seed" <<<"$results")
    echo "clumsy bot, level $level: $passed of $total runs completed"
    # At least nine in ten.
    [ $((passed * 10)) -ge $((total * 9)) ] || status=1
done
exit $status
