#!/usr/bin/env bash
# One bot-played level, headless: diagnostic lines go to skyport.log in the data folder, while
# standard error carries only warnings, errors and progress, unless --verbose is given.
set -euo pipefail
skyport=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$skyport" --headless --demo 1 --seed 3 --test-ads --data-dir "$tmp/quiet" >"$tmp/out.txt" 2>"$tmp/err.txt" \
    || { cat "$tmp/out.txt" "$tmp/err.txt"; exit 1; }
grep -q "level 1 completed" "$tmp/out.txt" || { echo "no result line on standard output"; exit 1; }
if grep -E -v '^\[(warn|error)\] ' "$tmp/err.txt" | grep -q .; then
    echo "standard error carries diagnostic lines:"; grep -E -v '^\[(warn|error)\] ' "$tmp/err.txt" | sort | uniq -c | sort -rn | head; exit 1
fi
info=$(grep -c '^\[info\] ' "$tmp/quiet/skyport.log" || true)
[ "$info" -gt 100 ] || { echo "skyport.log holds only $info info lines"; exit 1; }
"$skyport" --headless --demo 1 --seed 3 --test-ads --verbose --data-dir "$tmp/verbose" >/dev/null 2>"$tmp/err-verbose.txt"
grep -q '^\[info\] ' "$tmp/err-verbose.txt" || { echo "--verbose shows no diagnostic lines"; exit 1; }
echo "standard error: $(wc -l <"$tmp/err.txt") line(s); skyport.log: $info info line(s); verbose standard error: $(wc -l <"$tmp/err-verbose.txt") line(s)"
