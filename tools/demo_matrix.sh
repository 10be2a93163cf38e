#!/usr/bin/env bash
# Runs the bots' demos over levels, seeds and aeroplanes with the default advertising stand-in
# and prints one line per run and a summary; exits 1 when any run failed.
# Usage: tools/demo_matrix.sh SKYPORT [LEVELS] [SEEDS] [AEROPLANES] [JOBS]
#   LEVELS, SEEDS, AEROPLANES: space-separated lists (defaults: every level, seeds 1-6, and
#   aeroplanes 0-3 for the flight levels); JOBS: runs at a time (default 4).
# Ground levels (3, 8, 9) are run once per seed, without choosing an aeroplane. With
# DEMO_LOGS=DIR set, the log of every failed run is kept there.
set -uo pipefail
skyport=${1:?usage: demo_matrix.sh SKYPORT [LEVELS] [SEEDS] [AEROPLANES] [JOBS]}
levels=${2:-"1 2 3 4 5 6 7 8 9 10 11 12"}
seeds=${3:-"1 2 3 4 5 6"}
planes=${4:-"0 1 2 3"}
jobs=${5:-4}
ground=" 3 8 9 "

runs=()
for level in $levels; do
    for seed in $seeds; do
        if [[ $ground == *" $level "* ]]; then
            runs+=("$level $seed -")
        else
            for plane in $planes; do runs+=("$level $seed $plane"); done
        fi
    done
done

one() {
    local level=$1 seed=$2 plane=$3 skyport=$4 out last data
    data=$(mktemp -d)
    local args=(--headless --demo "$level" --seed "$seed" --data-dir "$data")
    [ -z "${DEMO_LOGS:-}" ] && args+=(--quiet)  # a kept log has the info lines too
    [ "$plane" != - ] && args+=(--vehicle "$plane")
    out=$(timeout 900 "$skyport" "${args[@]}" 2>/dev/null)
    local rc=$?
    if [ $rc != 0 ] && [ -n "${DEMO_LOGS:-}" ]; then
        mkdir -p "$DEMO_LOGS" && cp "$data/skyport.log" "$DEMO_LOGS/level$level-seed$seed-aeroplane$plane.log" 2>/dev/null
    fi
    rm -rf "$data"
    last=$(grep -E "^level $level (completed|failed)" <<<"$out" | tail -1)
    [ -z "$last" ] && last="no result line (exit $rc)"
    if [ $rc = 0 ]; then echo "PASS level $level seed $seed aeroplane $plane: $last"
    else echo "FAIL level $level seed $seed aeroplane $plane: $last"; fi
}
export -f one

results=$(printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c "one {} '$skyport'")
sort -k3,3n -k5,5n -k7,7 <<<"$results"
total=$(grep -c . <<<"$results")
failed=$(grep -c '^FAIL' <<<"$results")
echo "demo matrix: $((total - failed)) of $total runs passed"
[ "$failed" = 0 ]
