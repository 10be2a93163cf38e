#!/usr/bin/env bash
# Builds the browser version and runs its tests in headless chromium (phone landscape screen,
# touch): start-up and consent, the level-1 bot, progress across a reload, touch controls.
# Screenshots are kept in build-web/test-shots/. The exit code is the verdict.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web/build.sh
# Debian's python (python3-websocket is installed for it), whatever python3 comes first.
exec /usr/bin/python3 tests/web/browser_test.py build-web
