#!/usr/bin/env bash
# The data checker on a broken copy of the assets: it must fail and name the file and the
# JSON pointer of the fault.
set -euo pipefail
skyport=$1
assets=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$assets" "$tmp/assets"
python3 - "$tmp/assets/templates/plane_0.json" <<'PY'
import json, sys
path = sys.argv[1]
tree = json.load(open(path))
tree["components"] = tree.get("components", []) + [{"type": "NoSuchComponent"}]
json.dump(tree, open(path, "w"))
PY
if "$skyport" --check-data --assets "$tmp/assets" >"$tmp/out.txt" 2>&1; then
    echo "the checker passed a broken copy"; cat "$tmp/out.txt"; exit 1
fi
grep -q "template plane_0: .*/components/[0-9]*/type: unknown component type 'NoSuchComponent'" "$tmp/out.txt" || {
    echo "the error does not name the file and the pointer:"; cat "$tmp/out.txt"; exit 1; }
echo "broken copy rejected: $(grep NoSuchComponent "$tmp/out.txt" | head -1)"
