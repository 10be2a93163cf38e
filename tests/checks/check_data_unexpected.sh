#!/usr/bin/env bash
# The known-fault filter on a copy of the assets with one new fault (the pause button calls
# nothing): it must fail and name the file, the object and the rule.
set -euo pipefail
skyport=$1
assets=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$assets" "$tmp/assets"
python3 - "$tmp/assets/scenes/gameplay.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
def strip(node):
    if node.get("name") == "PauseButton":
        for c in node.get("components", []):
            c.pop("onClick", None)
        return True
    return any(strip(c) for c in node.get("children", []))
assert any(strip(o) for o in scene["objects"]), "no PauseButton"
json.dump(scene, open(path, "w"))
PY
if "$(dirname "$0")/check_data_known.sh" "$skyport" "$tmp/assets" >"$tmp/out.txt" 2>&1; then
    echo "the filter passed a new fault"; cat "$tmp/out.txt"; exit 1
fi
grep -q "^ERROR: scenes/gameplay.json: /GameUI/TopBar/PauseButton: a button that calls nothing \[widgets/gameplay/buttons-bound\]" "$tmp/out.txt" || {
    echo "the new fault is not named:"; cat "$tmp/out.txt"; exit 1; }
echo "new fault rejected: $(grep -c '^ERROR' "$tmp/out.txt") unexpected error(s)"
