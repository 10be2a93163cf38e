#!/usr/bin/env bash
# Builds the browser version and runs its tests in headless chromium (phone landscape screen,
# touch): start-up and consent, the level-1 bot, progress across a reload, touch controls.
# Screenshots are kept in build-web/test-shots/. The exit code is the verdict.
#   tools/web/test.sh           the browser checks (a few minutes)
#   tools/web/test.sh --soak    also the whole campaign played in the browser (48 minutes on
#                               this machine's software WebGL under a heavy load)
set -euo pipefail
cd "$(dirname "$0")/../.."
soak=0
[ "${1:-}" = --soak ] && soak=1
tools/web/build.sh
# Debian's python (python3-websocket is installed for it), whatever python3 comes first.
/usr/bin/python3 tests/web/browser_test.py build-web
if [ "$soak" = 1 ]; then
    /usr/bin/python3 tests/web/campaign_test.py build-web
fi
