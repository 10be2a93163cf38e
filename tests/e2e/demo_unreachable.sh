#!/usr/bin/env bash
# The bots play through the player's inputs only, so a level whose control a player needs is
# hidden or bound to nothing fails its demo, and the failure line names the control. Each case
# breaks one control in a copy of the assets.
set -euo pipefail
skyport=$1
assets=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

# break FILE PATH WHAT: WHAT is "hide" (the object starts inactive) or "unbind" (its button's
# click calls nothing).
break_control() {
    python3 - "$1" "$2" "$3" <<'PY'
import json, sys
path, where, what = sys.argv[1], sys.argv[2].strip("/").split("/"), sys.argv[3]
scene = json.load(open(path))
objects = scene["objects"]
node = None
for name in where:
    node = next(o for o in objects if o.get("name") == name)
    objects = node.get("children", [])
if what == "hide":
    node["active"] = False
else:
    for c in node["components"]:
        if c["type"] == "Button":
            c["onClick"] = []
json.dump(scene, open(path, "w"))
PY
}

expect_failure() {
    local name=$1 level=$2 scene=$3 where=$4 what=$5 pattern=$6
    rm -rf "$tmp/assets" && cp -r "$assets" "$tmp/assets"
    break_control "$tmp/assets/scenes/$scene" "$where" "$what"
    if "$skyport" --headless --quiet --test-ads --demo "$level" --seed 1 --assets "$tmp/assets" >"$tmp/out.txt" 2>&1; then
        echo "$name: the demo passed with $where broken"; status=1; return
    fi
    if grep -qE "^level $level failed: .*$pattern" "$tmp/out.txt"; then
        echo "$name: $(grep "^level $level failed" "$tmp/out.txt")"
    else
        echo "$name: the failure does not name the control:"; tail -3 "$tmp/out.txt"; status=1
    fi
}

expect_failure "hidden START ENGINE" 1 gameplay.json /planeCamera/FlightHUD/FlightButtons/StartEngine hide \
    "StartEngine is not shown"
expect_failure "unbound Play" 1 menu.json /Menu/MainMenuScreen/PlayButton unbind \
    "a tap on /Menu/MainMenuScreen/PlayButton changed nothing"
expect_failure "hidden objective OK" 3 gameplay.json /Dialogs/ObjectiveDialog/Panel/OK hide \
    "ObjectiveDialog/Panel/OK is not shown"
exit $status
