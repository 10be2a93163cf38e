#!/usr/bin/env bash
# Installs what the WebAssembly build needs and builds the C/C++ libraries it links
# (Bullet, SDL2, SDL2_mixer, SQLite) for WebAssembly from Debian's own source packages.
#
# Sourced by tools/web/build.sh; it can also run on its own. The sources and the built
# libraries are kept in a cache folder outside the repository (SKY_WEB_CACHE, by default
# ~/.cache/skyport-web), so a second run only checks that everything is there.
set -euo pipefail

SKY_WEB_PACKAGES=(emscripten dpkg-dev tcl cmake ninja-build make pkg-config libglm-dev
    nlohmann-json3-dev libstb-dev chromium python3-websocket gzip)
SKY_WEB_CACHE="${SKY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skyport-web}"
SKY_WEB_PREFIX="$SKY_WEB_CACHE/prefix"
SKY_WEB_JOBS="${SKY_WEB_JOBS:-8}"

sky_web_sudo() { if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi; }

# emscripten's JavaScript tools load Debian's node modules (acorn and friends) by name;
# a node that is not Debian's own does not look in Debian's module folder by itself.
sky_web_env() {
    case ":${NODE_PATH:-}:" in
        *:/usr/share/nodejs:*) ;;
        *) export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs" ;;
    esac
}

# Adds a deb-src entry for every configured Debian archive that lacks one: the same
# addresses, suites and components as the binary entries, read from the system's apt
# sources (both the one-line and the deb822 forms).
sky_web_add_deb_src() {
    local out=/etc/apt/sources.list.d/skyport-deb-src.sources
    if apt-get source --print-uris -qq bullet >/dev/null 2>&1; then return 0; fi
    local files=() f
    [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
    for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "$f" != "$out" ] && files+=("$f")
    done
    local entries
    entries=$(python3 - "${files[@]}" <<'EOF'
import sys, re
def stanzas(text):
    for block in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in block.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if fields:
            yield fields
seen = []
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8", errors="replace").read()
    if path.endswith(".sources"):
        for s in stanzas(text):
            if "deb" not in s.get("types", "").split() or s.get("enabled", "yes") == "no":
                continue
            if "debian-archive-keyring" not in s.get("signed-by", "debian-archive-keyring"):
                continue
            seen.append((s.get("uris", ""), s.get("suites", ""), s.get("components", ""),
                         s.get("signed-by", "")))
    else:
        for line in text.splitlines():
            m = re.match(r"\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)", line)
            if m:
                seen.append((m.group(2), m.group(3), m.group(4).strip(), ""))
for uris, suites, comps, signed in seen:
    print("Types: deb-src")
    print("URIs: " + uris)
    print("Suites: " + suites)
    print("Components: " + comps)
    if signed:
        print("Signed-By: " + signed)
    print()
EOF
)
    if [ -z "$entries" ]; then
        echo "no Debian archive found in the apt sources; cannot add a deb-src entry" >&2
        return 1
    fi
    echo "Adding deb-src entries that mirror the configured Debian archive ($out)"
    printf '%s\n' "$entries" | sky_web_sudo tee "$out" >/dev/null
    sky_web_sudo apt-get update -qq
}

# Fetches one source package into the cache (once) and prints its folder.
sky_web_fetch_source() {
    local pkg="$1" dir="$SKY_WEB_CACHE/src/$1"
    if [ ! -f "$dir/.fetched" ]; then
        rm -rf "$dir" && mkdir -p "$dir"
        (cd "$dir" && apt-get source -qq "$pkg" >"$dir/fetch.log" 2>&1) || {
            cat "$dir/fetch.log" >&2
            return 1
        }
        touch "$dir/.fetched"
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

sky_web_build_bullet() {
    [ -f "$SKY_WEB_PREFIX/.bullet" ] && return 0
    local src
    rm -rf "$SKY_WEB_CACHE/build/bullet"
    src=$(sky_web_fetch_source bullet) || return 1
    echo "building Bullet for WebAssembly (cached afterwards)"
    emcmake cmake -S "$src" -B "$SKY_WEB_CACHE/build/bullet" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$SKY_WEB_PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
        -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
        -DBULLET2_MULTITHREADING=OFF -DUSE_DOUBLE_PRECISION=OFF \
        -DINSTALL_CMAKE_FILES=OFF >"$SKY_WEB_CACHE/bullet.log" 2>&1 || return 1
    cmake --build "$SKY_WEB_CACHE/build/bullet" -j "$SKY_WEB_JOBS" \
        --target BulletDynamics BulletCollision LinearMath >>"$SKY_WEB_CACHE/bullet.log" 2>&1 || return 1
    # Only the three libraries the game links are built; install them and their headers.
    local b="$SKY_WEB_CACHE/build/bullet/src"
    mkdir -p "$SKY_WEB_PREFIX/lib" "$SKY_WEB_PREFIX/include/bullet" "$SKY_WEB_PREFIX/lib/pkgconfig"
    cp "$b"/BulletDynamics/libBulletDynamics.a "$b"/BulletCollision/libBulletCollision.a \
        "$b"/LinearMath/libLinearMath.a "$SKY_WEB_PREFIX/lib/" || return 1
    (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$SKY_WEB_PREFIX/include/bullet/" \;)
    cat >"$SKY_WEB_PREFIX/lib/pkgconfig/bullet.pc" <<EOF
prefix=$SKY_WEB_PREFIX
Name: bullet
Description: Bullet physics built for WebAssembly
Version: 3
Cflags: -I\${prefix}/include/bullet
Libs: -L\${prefix}/lib -lBulletDynamics -lBulletCollision -lLinearMath
EOF
    touch "$SKY_WEB_PREFIX/.bullet"
}

sky_web_build_sdl2() {
    [ -f "$SKY_WEB_PREFIX/.sdl2" ] && return 0
    local src
    # A configure cut short leaves failed checks in its cache; every build starts clean.
    rm -rf "$SKY_WEB_CACHE/build/sdl2"
    src=$(sky_web_fetch_source libsdl2) || return 1
    echo "building SDL2 for WebAssembly (its configure checks are slow; cached afterwards)"
    emcmake cmake -S "$src" -B "$SKY_WEB_CACHE/build/sdl2" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$SKY_WEB_PREFIX" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF >"$SKY_WEB_CACHE/sdl2.log" 2>&1 || return 1
    cmake --build "$SKY_WEB_CACHE/build/sdl2" -j "$SKY_WEB_JOBS" >>"$SKY_WEB_CACHE/sdl2.log" 2>&1 || return 1
    cmake --install "$SKY_WEB_CACHE/build/sdl2" >>"$SKY_WEB_CACHE/sdl2.log" 2>&1 || return 1
    touch "$SKY_WEB_PREFIX/.sdl2"
}

sky_web_build_sdl2_mixer() {
    [ -f "$SKY_WEB_PREFIX/.sdl2_mixer" ] && return 0
    local src
    rm -rf "$SKY_WEB_CACHE/build/sdl2_mixer"
    src=$(sky_web_fetch_source libsdl2-mixer) || return 1
    echo "building SDL2_mixer for WebAssembly (Ogg through its bundled decoder)"
    emcmake cmake -S "$src" -B "$SKY_WEB_CACHE/build/sdl2_mixer" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$SKY_WEB_PREFIX" \
        -DCMAKE_PREFIX_PATH="$SKY_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_FIND_ROOT_PATH="$SKY_WEB_PREFIX" -DSDL2_DIR="$SKY_WEB_PREFIX/lib/cmake/SDL2" \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        >"$SKY_WEB_CACHE/sdl2_mixer.log" 2>&1 || return 1
    cmake --build "$SKY_WEB_CACHE/build/sdl2_mixer" -j "$SKY_WEB_JOBS" >>"$SKY_WEB_CACHE/sdl2_mixer.log" 2>&1 || return 1
    cmake --install "$SKY_WEB_CACHE/build/sdl2_mixer" >>"$SKY_WEB_CACHE/sdl2_mixer.log" 2>&1 || return 1
    [ -f "$SKY_WEB_PREFIX/lib/pkgconfig/SDL2_mixer.pc" ] || cat >"$SKY_WEB_PREFIX/lib/pkgconfig/SDL2_mixer.pc" <<EOF
prefix=$SKY_WEB_PREFIX
Name: SDL2_mixer
Description: SDL2_mixer built for WebAssembly
Version: 2.6
Requires: sdl2
Cflags: -I\${prefix}/include/SDL2
Libs: -L\${prefix}/lib -lSDL2_mixer
EOF
    touch "$SKY_WEB_PREFIX/.sdl2_mixer"
}

# Debian's SQLite source has no amalgamation; its makefile makes one with tclsh. The browser
# has no shared memory between files, so connections lock exclusively: WAL then keeps its
# index on the heap instead of in a mapped -shm file.
sky_web_build_sqlite() {
    [ -f "$SKY_WEB_PREFIX/.sqlite3" ] && return 0
    local src
    src=$(sky_web_fetch_source sqlite3) || return 1
    echo "building SQLite for WebAssembly"
    local b="$SKY_WEB_CACHE/build/sqlite3"
    mkdir -p "$b"
    if [ ! -f "$b/sqlite3.c" ]; then
        (cd "$b" && "$src/configure" --disable-tcl >"$b/configure.log" 2>&1 &&
            make sqlite3.c >"$b/make.log" 2>&1) || return 1
    fi
    emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION \
        -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 \
        -DSQLITE_DEFAULT_LOCKING_MODE=1 || return 1
    mkdir -p "$SKY_WEB_PREFIX/lib/pkgconfig" "$SKY_WEB_PREFIX/include"
    rm -f "$SKY_WEB_PREFIX/lib/libsqlite3.a"
    emar rcs "$SKY_WEB_PREFIX/lib/libsqlite3.a" "$b/sqlite3.o" || return 1
    cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$SKY_WEB_PREFIX/include/" 2>/dev/null ||
        cp "$b/sqlite3.h" "$SKY_WEB_PREFIX/include/"
    cat >"$SKY_WEB_PREFIX/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$SKY_WEB_PREFIX
Name: sqlite3
Description: SQLite built for WebAssembly
Version: 3
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lsqlite3
EOF
    touch "$SKY_WEB_PREFIX/.sqlite3"
}

# GL comes from emscripten's WebGL library; the renderer only needs the name to resolve.
sky_web_write_gl_pc() {
    mkdir -p "$SKY_WEB_PREFIX/lib/pkgconfig"
    cat >"$SKY_WEB_PREFIX/lib/pkgconfig/gl.pc" <<EOF
Name: gl
Description: WebGL 2 through emscripten
Version: 3.0
Cflags:
Libs: -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
EOF
}

# GLM and nlohmann-json are header-only and used as installed (the toolchain file puts their
# folders on the include path); these stand-in package files give CMake their target names.
sky_web_write_header_packages() {
    local name target
    for name in glm nlohmann_json; do
        target=$([ "$name" = glm ] && echo glm::glm || echo nlohmann_json::nlohmann_json)
        mkdir -p "$SKY_WEB_PREFIX/lib/cmake/$name"
        cat >"$SKY_WEB_PREFIX/lib/cmake/$name/${name}Config.cmake" <<EOF
if(NOT TARGET $target)
    add_library($target INTERFACE IMPORTED)
endif()
EOF
    done
}

sky_web_install_packages() {
    local missing=() p
    for p in "${SKY_WEB_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    sky_web_sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive sky_web_sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Everything, in order; the library builds are independent and run side by side.
sky_web_deps() {
    sky_web_install_packages
    sky_web_add_deb_src
    sky_web_env
    mkdir -p "$SKY_WEB_CACHE/src" "$SKY_WEB_CACHE/build" "$SKY_WEB_PREFIX"
    local failed=0
    sky_web_build_bullet & local p1=$!
    sky_web_build_sqlite & local p2=$!
    (sky_web_build_sdl2 && sky_web_build_sdl2_mixer) & local p3=$!
    wait $p1 || { echo "Bullet build failed: $SKY_WEB_CACHE/bullet.log" >&2; failed=1; }
    wait $p2 || { echo "SQLite build failed" >&2; failed=1; }
    wait $p3 || { echo "SDL2/SDL2_mixer build failed: $SKY_WEB_CACHE/sdl2*.log" >&2; failed=1; }
    sky_web_write_gl_pc
    sky_web_write_header_packages
    return $failed
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    sky_web_deps
fi
