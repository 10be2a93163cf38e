#!/usr/bin/env bash
# Kills bot campaigns with SIGKILL at random moments, all on one data folder, with the default
# advertising stand-in. After every kill the settings file must be intact, nothing may have
# been set aside as damaged, and unlockLevel and the coins must never have gone backwards.
# Usage: tools/kill_campaign.sh SKYPORT RUNS
set -uo pipefail
skyport=$1
runs=${2:-1000}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
data="$tmp/data"
read_progress() {  # prints "integrity unlockLevel coins"
    python3 - "$data/settings.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True)
check = db.execute("PRAGMA integrity_check").fetchone()[0]
def value(key):
    row = db.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()
    return row[0] if row else 0
print(check, value("unlockLevel"), value("totalCoins_Earned"))
PY
}
level=0 coins=0 kills=0
for run in $(seq 1 "$runs"); do
    "$skyport" --headless --campaign --seed "$run" --data-dir "$data" --quiet >/dev/null 2>&1 &
    pid=$!
    # A campaign takes about a second; the kill lands anywhere in it (or after its end).
    sleep "0.$(printf '%03d' $((RANDOM % 1000)))"
    kill -9 $pid 2>/dev/null && kills=$((kills + 1))
    wait $pid 2>/dev/null
    [ -f "$data/settings.db" ] || continue
    read -r check now_level now_coins < <(read_progress)
    if [ "$check" != ok ]; then echo "run $run: integrity check says $check"; exit 1; fi
    if ls "$data" | grep -q damaged; then echo "run $run: a file was set aside: $(ls "$data")"; exit 1; fi
    if [ "$now_level" -lt "$level" ] || [ "$now_coins" -lt "$coins" ]; then
        echo "run $run: went backwards: unlockLevel $level -> $now_level, coins $coins -> $now_coins"; exit 1
    fi
    level=$now_level coins=$now_coins
done
echo "$runs runs, $kills killed mid-run: intact every time, unlockLevel reached $level, coins $coins, never backwards"
