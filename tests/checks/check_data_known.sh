#!/usr/bin/env bash
# Runs --check-data on the shipped assets (or the asset folder given second) and fails on any
# error that is not a known fault (tests/checks/known_faults.txt). Known faults still present
# are listed, not failed.
set -uo pipefail
skyport=$1
assets=(${2:+--assets "$2"})
known="$(dirname "$0")/known_faults.txt"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$skyport" --check-data "${assets[@]}" >/dev/null 2>"$out"
status=$?
ids=$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' "$known")
unexpected=0
while IFS= read -r line; do
    [ -z "$line" ] && continue
    id=$(sed -n 's/.*\[\([^]]*\)\]$/\1/p' <<<"$line")
    if [ -n "$id" ] && grep -qxF "$id" <<<"$ids"; then
        echo "known: $line"
    else
        echo "ERROR: $line"
        unexpected=$((unexpected + 1))
    fi
done <"$out"
if [ "$unexpected" -gt 0 ]; then
    echo "$unexpected unexpected data error(s)"
    exit 1
fi
if [ "$status" -ne 0 ] && [ ! -s "$out" ]; then
    echo "the data checker failed without naming an error"
    exit 1
fi
echo "no unexpected data errors"
