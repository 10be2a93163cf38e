#!/usr/bin/env bash
# A bot run killed with SIGKILL leaves its scratch folder behind; the next bot run removes it,
# and leaves alone the folder of a run that is still going and folders it did not make.
# The waits allow 20 s for a run to make its folder: a loaded machine starts programs slowly.
set -uo pipefail
skyport=$1
tmp=$(mktemp -d)
trap 'kill -9 $live 2>/dev/null; rm -rf "$tmp"' EXIT
export TMPDIR="$tmp"
mkdir "$tmp/skyport-demo-other1"   # unmarked: not ours to remove
"$skyport" --headless --campaign --seed 1 --quiet >/dev/null 2>&1 &
victim=$!
for _ in $(seq 400); do [ -n "$(ls -d "$tmp"/skyport-demo-*/settings.db 2>/dev/null)" ] && break; sleep 0.05; done
kill -9 $victim; wait $victim 2>/dev/null
left=$(ls -d "$tmp"/skyport-demo-*/bot-run 2>/dev/null | wc -l)
[ "$left" = 1 ] || { echo "expected one folder left by the killed run, found $left"; exit 1; }
stale=$(dirname "$(ls -d "$tmp"/skyport-demo-*/bot-run)")
# A run that is still going holds its folder. It is stopped (SIGSTOP) once its folder is
# there, so it stays alive however fast the campaign plays.
"$skyport" --headless --campaign --seed 2 --quiet >/dev/null 2>&1 &
live=$!
# (Its own start may already remove the stale folder.)
others() { ls -d "$tmp"/skyport-demo-*/bot-run 2>/dev/null | grep -v "^$stale/"; }
for _ in $(seq 400); do [ -n "$(others)" ] && break; sleep 0.05; done
[ -n "$(others)" ] || { echo "the second run made no folder"; exit 1; }
kill -STOP $live
"$skyport" --headless --demo 1 --seed 1 --quiet >/dev/null 2>&1 || { echo "the next run failed"; exit 1; }
[ -e "$stale" ] && { echo "the stale folder $stale is still there"; exit 1; }
[ -d "$tmp/skyport-demo-other1" ] || { echo "a folder the game did not make was removed"; exit 1; }
[ "$(ls -d "$tmp"/skyport-demo-*/bot-run 2>/dev/null | wc -l)" = 1 ] || { echo "the live run's folder was removed"; exit 1; }
kill -9 $live
echo "stale folder removed, live and foreign folders kept"
