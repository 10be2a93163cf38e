#!/usr/bin/env bash
# Builds the browser version of Skyport into build-web/ (Release): installs emscripten and the
# other Debian packages it needs, builds the libraries from Debian's sources (cached), then
# the game. Prints the folder to serve.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/web/deps.sh
sky_web_deps
export SKY_WEB_PREFIX
jobs="${SKY_WEB_JOBS:-$(nproc)}"
cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake -DSKY_WEB_PREFIX="$SKY_WEB_PREFIX" \
    -DSKY_BUILD_TESTS=OFF -DSKY_BUILD_BENCH=OFF >/dev/null
cmake --build build-web -j "$jobs" --target skyport
echo "web build ready in build-web/"
