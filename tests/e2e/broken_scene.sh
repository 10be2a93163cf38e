#!/usr/bin/env bash
# A scene that cannot be loaded: a headless run says which and why and exits non-zero at once
# (the bots too, never hanging in the menu); a window shows the error screen; a bot stage that
# waits for a button that never comes ends on its time limit.
set -uo pipefail
skyport=$1
assets=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
expect() {  # expect NAME CODE PATTERN -- command...
    local name=$1 want=$2 pattern=$3; shift 4
    timeout 120 "$@" >"$tmp/out.txt" 2>&1
    local code=$?
    if [ "$code" != "$want" ] || ! grep -q -- "$pattern" "$tmp/out.txt"; then
        echo "$name: exit $code (wanted $want), output:"; tail -5 "$tmp/out.txt"; failed=1
    else
        echo "$name: exit $code, $(grep -m1 -- "$pattern" "$tmp/out.txt" | cut -c1-160)"
    fi
}

cp -r "$assets" "$tmp/menu-broken"
echo '{"objects": [ {"name": ' >"$tmp/menu-broken/scenes/menu.json"
expect "broken menu, frames" 1 "cannot go on: Scene 1 (scenes/menu.json)" -- \
    "$skyport" --headless --frames 300 --assets "$tmp/menu-broken" --data-dir "$tmp/d1"
expect "broken menu, demo" 1 "cannot go on: Scene 1 (scenes/menu.json)" -- \
    "$skyport" --headless --demo 1 --seed 1 --assets "$tmp/menu-broken"

cp -r "$assets" "$tmp/gameplay-broken"
python3 - "$tmp/gameplay-broken/scenes/gameplay.json" <<'PY'
import json, sys
path = sys.argv[1]
tree = json.load(open(path))
tree["objects"][0].setdefault("components", []).append({"type": "NoSuchComponent"})
json.dump(tree, open(path, "w"))
PY
expect "broken gameplay scene, demo" 1 "cannot go on: Scene 2 (scenes/gameplay.json).*NoSuchComponent" -- \
    "$skyport" --headless --demo 1 --seed 1 --assets "$tmp/gameplay-broken"

cp -r "$assets" "$tmp/route-broken"
sed -i 's#"/Menu/MainMenuScreen/PlayButton"#"/Menu/MainMenuScreen/NoSuchButton"#' "$tmp/route-broken/bots/menu_route.json"
expect "a button that never comes" 1 "level 1 failed: the control /Menu/MainMenuScreen/NoSuchButton is missing for" -- \
    "$skyport" --headless --demo 1 --seed 1 --assets "$tmp/route-broken"

if command -v xvfb-run >/dev/null; then
    expect "broken menu, window" 1 "showing the player: Scene 1 (scenes/menu.json)" -- \
        xvfb-run -a -s "-screen 0 1280x720x24" "$skyport" --frames 120 --dt 0.02 --assets "$tmp/menu-broken" \
        --data-dir "$tmp/d2" --screenshot "$tmp/error.png"
    [ -s "$tmp/error.png" ] || { echo "no picture of the error screen"; failed=1; }
else
    echo "xvfb-run not installed: the window case is skipped"
fi
exit $failed
