#!/usr/bin/env bash
# Consent, menu and one level, headless: the analytics log in the data folder holds the
# events a player's run sends, in order.
set -euo pipefail
skyport=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$skyport" --headless --demo 1 --data-dir "$tmp" --quiet >"$tmp/out.txt" 2>&1 || { cat "$tmp/out.txt"; exit 1; }
for name in play_button_clicked level_started_level_Started_1 level_completed_Level_Completed_1; do
    grep -q "\"name\":\"$name\"" "$tmp/analytics.jsonl" || { echo "missing $name in:"; cat "$tmp/analytics.jsonl"; exit 1; }
done
echo "analytics lines present: $(wc -l <"$tmp/analytics.jsonl")"
