#!/usr/bin/env bash
# With the default advertising stand-in (random load delays, its own clock) the bots finish
# every level for any seed, and a headless run with a seed repeats frame for frame: the same
# progress lines and the same log, line for line.
set -uo pipefail
skyport=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
for run in 1 2; do
    rm -rf "$tmp/data"
    "$skyport" --headless --campaign --seed 3 --data-dir "$tmp/data" >"$tmp/out$run.txt" 2>/dev/null
    code=$?
    [ "$code" = 0 ] || { echo "campaign run $run failed (exit $code): $(tail -1 "$tmp/out$run.txt")"; failed=1; }
    cp "$tmp/data/skyport.log" "$tmp/log$run.txt"
done
cmp -s "$tmp/out1.txt" "$tmp/out2.txt" || { echo "the progress lines differ:"; diff "$tmp/out1.txt" "$tmp/out2.txt" | head; failed=1; }
cmp -s "$tmp/log1.txt" "$tmp/log2.txt" || { echo "the logs differ:"; diff "$tmp/log1.txt" "$tmp/log2.txt" | head; failed=1; }
echo "campaign with seed 3 twice: $(wc -l <"$tmp/log1.txt") log lines, $(tail -1 "$tmp/out1.txt")"
# The levels whose endings the stand-in's adverts used to stall (3, 9), over several seeds.
for level in 3 9; do
    for seed in 1 2 3 4 5; do
        if ! "$skyport" --headless --demo $level --seed $seed --quiet >"$tmp/demo.txt" 2>&1; then
            echo "level $level with seed $seed: $(tail -1 "$tmp/demo.txt")"; failed=1
        fi
    done
done
[ "$failed" = 0 ] && echo "levels 3 and 9 completed for seeds 1 to 5"
exit $failed
