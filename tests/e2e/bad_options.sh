#!/usr/bin/env bash
# Bad options on the command line: each is refused with a message and exit code 2, quickly,
# and nothing falls back to a folder of its own in the temporary folder.
set -uo pipefail
skyport=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR="$tmp/temp"
mkdir -p "$TMPDIR"
touch "$tmp/a-file"
long="$tmp/$(printf 'x%.0s' $(seq 300))"
deep="$tmp$(printf '/%0200d' $(seq 25))"
cases=(
    "--dt nan"
    "--dt inf"
    "--dt 1e-300"
    "--dt -0.01"
    "--demo 1 --demo 2"
    "--demo 2 --campaign"
    "--campaign --check-data"
    "--seed 1 --seed 2"
    "--bot clumsy"
    "--demo 1 --bot"
    "--demo 1 --bot nobody"
    "--data-dir $tmp/a-file"
    "--data-dir $tmp/a-file/below"
    "--data-dir $long"
    "--data-dir $deep"
)
failed=0
for c in "${cases[@]}"; do
    # shellcheck disable=SC2086
    timeout 20 "$skyport" --headless --frames 30 --quiet $c >"$tmp/out.txt" 2>"$tmp/err.txt"
    code=$?
    if [ "$code" != 2 ] || ! grep -q "^skyport: " "$tmp/err.txt"; then
        echo "not refused (exit $code): ${c:0:80}"; cat "$tmp/err.txt" | head -3; failed=1
    else
        echo "refused: ${c:0:60}... -> $(head -c 150 "$tmp/err.txt")"
    fi
done
if [ -e "$TMPDIR/skyport-data" ]; then echo "a fallback data folder was made"; failed=1; fi
exit $failed
