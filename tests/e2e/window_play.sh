#!/usr/bin/env bash
# Plays the game in a real window under Xvfb the way a person would, with xdotool: a fresh
# data folder, consent, Play, level 1, OK, engine start, a keyboard take-off, pause, resume,
# pause again and Home. A screenshot is taken at each step, checked not to be blank, and kept
# in the build tree. Skips (exit 0 with a note) when Xvfb or xdotool is missing.
# Usage: window_play.sh SKYPORT OUTPUT_DIR
set -uo pipefail
skyport=$1
out=$2
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
mkdir -p "$out"
rm -f "$out"/*.png
data=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game $xvfb 2>/dev/null; rm -rf "$data"' EXIT
export DISPLAY=$display
sleep 1
"$skyport" --data-dir "$data" --test-ads >"$out/game.log" 2>&1 &
game=$!
status=0
window=""
for _ in $(seq 1 40); do
    window=$(xdotool search --name Skyport 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.25
done
[ -n "$window" ] || { echo "no game window appeared"; cat "$out/game.log"; exit 1; }

shot() {  # name: screenshot, then check the picture has content (not one flat colour)
    import -window root "$out/$1.png"
    local sd
    sd=$(convert "$out/$1.png" -colorspace Gray -format "%[fx:standard_deviation]" info:)
    if awk "BEGIN { exit !($sd > 0.02) }"; then
        echo "step $1: screenshot ok (grey deviation $sd)"
    else
        echo "step $1: BLANK screenshot (grey deviation $sd)"
        status=1
    fi
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
key() { xdotool key --window "$window" "$1"; }
# A full-screen advert may come up at any step; its close button works once its countdown is
# over, so a person taps it until it goes (a tap there with no advert touches nothing).
close_advert() {
    for _ in 1 2 3 4 5; do click 1234 46; sleep 1; done
}

sleep 5;   shot 01-consent
click 800 532; sleep 1; close_advert; shot 02-main-menu
key Return; sleep 1; close_advert; shot 03-level-selection
click 165 283; sleep 1; close_advert; shot 04-objective
key Return; sleep 1; key e; sleep 0.5
xdotool keydown --window "$window" r; sleep 3; xdotool keyup --window "$window" r
sleep 3;   shot 05-take-off
xdotool keydown --window "$window" k; sleep 1.5; xdotool keyup --window "$window" k
sleep 2;   shot 06-flying
key p; sleep 1; close_advert; shot 07-paused
key Return; sleep 2; shot 08-resumed
key p; sleep 1; close_advert
click 430 617; sleep 2; close_advert; shot 09-home
kill -0 "$game" 2>/dev/null || { echo "the game exited early"; status=1; }
# Quit as the window manager would; the game leaves cleanly and its log is complete.
kill -TERM "$game" 2>/dev/null
for _ in $(seq 1 20); do kill -0 "$game" 2>/dev/null || break; sleep 0.25; done
kill -0 "$game" 2>/dev/null && { echo "the game did not quit on request"; status=1; }
grep -q "scene 2 loaded" "$data/skyport.log" || { echo "the level never started"; status=1; }
[ "$(grep -c 'scene 1 loaded' "$data/skyport.log")" -ge 2 ] || { echo "Home did not return to the menu"; status=1; }
grep -E "^\[error\]" "$data/skyport.log" | grep -v "AppOpen" | head -5
echo "screenshots in $out"
exit $status
