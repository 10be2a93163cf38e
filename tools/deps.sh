#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, when any is missing.
# Sourced by ./play and ./test; uses sudo when not root.
set -euo pipefail

SKY_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config python3 libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
    libbullet-dev libstb-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libgl-dev
    libgl1-mesa-dri libegl-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core)
SKY_TEST_PACKAGES=(xvfb xauth xdotool imagemagick clang libclang-rt-14-dev python3 ccache lld)

sky_install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
