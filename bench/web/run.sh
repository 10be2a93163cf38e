#!/usr/bin/env bash
# Figures of the browser build next to the native program, in one run on one machine:
# download size, start-up in headless chromium, level 1's frame time in chromium (SwiftShader
# WebGL) and natively (llvmpipe under Xvfb, bench/compare's swap counter), page memory.
#   bench/web/run.sh [NATIVE_BINARY]     (default build/skyport; RUNS=5)
set -euo pipefail
cd "$(dirname "$0")/../.."
native="${1:-build/skyport}"
runs="${RUNS:-5}"
[ -f build-web/skyport.wasm ] || tools/web/build.sh
echo "## browser (headless chromium, SwiftShader)"
/usr/bin/python3 bench/web/measure.py build-web "$runs"
echo
echo "## native ($native, llvmpipe under Xvfb, all cores)"
PROGRAMS=skyport-flight MODES=all RUNS=3 bench/compare/run.sh "$native"
