#!/usr/bin/env bash
# Whole-program comparison of Skyport with two other flight games from Debian (gl-117 and
# crrcsim) and the floor of the driver itself (glxgears, a few hundred triangles, at the
# same window size) on the same display, driver and machine: software GL (Mesa llvmpipe) under a
# private Xvfb at 1280x720x24. Each program runs a fixed number of frames, counted and timed
# by the swapcount preload library, on all cores and pinned to two cores; the script prints a
# markdown table of medians.
#
# Usage: bench/compare/run.sh [SKYPORT_BINARY]      (default build/skyport)
# Environment:
#   FRAMES=300     timed frames per run
#   RUNS=5         measured runs per program and mode (one warm-up run before them is dropped)
#   OUT=DIR        where logs, raw lines, screenshots and the table go
#                  (default build-compare/compare-<date> under the repository root)
#   PROGRAMS="glxgears skyport skyport-flight gl-117 crrcsim"   the subset to run; also
#                  skyport-flight-q0 and skyport-flight-q5 (the flight at the lowest and the
#                  highest quality level) and before-flight, before-flight-q0 and
#                  before-flight-q5 (the same three flights with BEFORE)
#   BEFORE=BINARY  an earlier Skyport build for before-flight, so that before and after are
#                  measured in one run
#   MODES="all pinned"                  all cores, and `taskset -c $PIN_CPUS`
#   PIN_CPUS=0,1   the two cores of the pinned mode (another pair when others' jobs are
#                  pinned to 0 and 1 on a shared machine)
#   TIMEOUT=240    seconds before a run is killed
#   GL117_QUALITY=0 GL117_VIEW=20      gl-117's quality level (0-5) and view range (20-100);
#                  the defaults are what it chose for itself on first start here
set -u

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
skyport=${1:-build/skyport}
case $skyport in /*) ;; *) skyport=$root/$skyport ;; esac
before=${BEFORE:-}
case $before in /* | '') ;; *) before=$root/$before ;; esac
frames=${FRAMES:-300}
runs=${RUNS:-5}
programs=${PROGRAMS:-"glxgears skyport skyport-flight gl-117 crrcsim"}
modes=${MODES:-"all pinned"}
timeoutS=${TIMEOUT:-240}
pinCpus=${PIN_CPUS:-0,1}
gl117Quality=${GL117_QUALITY:-0}
gl117View=${GL117_VIEW:-20}
out=${OUT:-$root/build-compare/compare-$(date +%Y%m%d-%H%M%S)}
mkdir -p "$out/logs" "$out/shots"
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/skycompare.XXXXXX")
raw=$out/raw.txt
: >"$raw"
xvfbPid=
helperPid=

say() { printf '%s\n' "$*" >&2; }

cleanup() {
    [ -n "$helperPid" ] && kill "$helperPid" 2>/dev/null
    [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null && wait "$xvfbPid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- tools and subjects -------------------------------------------------------------------
sudo=
[ "$(id -u)" -ne 0 ] && sudo=sudo
aptUpdated=0
ensurePackage() { # ensurePackage COMMAND PACKAGE: install PACKAGE when COMMAND is missing
    command -v "$1" >/dev/null 2>&1 || [ -x "/usr/games/$1" ] && return 0
    say "== $1 is missing: installing package $2"
    if [ $aptUpdated -eq 0 ]; then
        $sudo apt-get update -qq >/dev/null 2>&1
        aptUpdated=1
    fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$2" >"$work/apt-$2.log" 2>&1
    command -v "$1" >/dev/null 2>&1 || [ -x "/usr/games/$1" ] && return 0
    say "== could not install $2 (see below); it is skipped"
    tail -n 5 "$work/apt-$2.log" >&2
    return 1
}
for tool in Xvfb:xvfb xdotool:xdotool import:imagemagick xwininfo:x11-utils; do
    ensurePackage "${tool%%:*}" "${tool#*:}" || { say "need ${tool%%:*}"; exit 1; }
done
command -v cc >/dev/null || { say "need a C compiler (cc)"; exit 1; }

declare -A unavailable
for prog in $programs; do
    case $prog in
    skyport | skyport-flight*) [ -x "$skyport" ] || unavailable[$prog]="binary $skyport not found (build it first)" ;;
    before-flight*) [ -n "$before" ] && [ -x "$before" ] || unavailable[$prog]="no BEFORE binary given" ;;
    gl-117 | crrcsim) ensurePackage "$prog" "$prog" || unavailable[$prog]="package could not be installed" ;;
    glxgears) ensurePackage glxgears mesa-utils || unavailable[$prog]="package could not be installed" ;;
    *) say "unknown program $prog"; exit 1 ;;
    esac
done

shim=$work/swapcount.so
cc -shared -fPIC -O2 -Wall -Wextra -o "$shim" "$here/swapcount.c" -ldl || exit 1

# --- a private X server -------------------------------------------------------------------
# Take the first display number from 140 on that has neither a lock file nor a socket, and
# move on when the server still loses a race for it.
startXvfb() {
    local n
    for n in $(seq 140 240); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >"$out/logs/xvfb.log" 2>&1 &
        xvfbPid=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfbPid" 2>/dev/null && break
            kill -0 "$xvfbPid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$xvfbPid" 2>/dev/null && DISPLAY=:$n xwininfo -root >/dev/null 2>&1; then
            export DISPLAY=:$n
            return 0
        fi
        kill "$xvfbPid" 2>/dev/null
        wait "$xvfbPid" 2>/dev/null
        xvfbPid=
    done
    return 1
}
startXvfb || { say "could not start Xvfb"; exit 1; }
say "== Xvfb on $DISPLAY (1280x720x24), results in $out"

export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# --- the programs -------------------------------------------------------------------------
# gl-117 writes a default configuration on its first start that asks for fullscreen 1024x768;
# a display without that mode gives it no GL context and it crashes while loading textures.
# This one asks for a 1280x720 window instead.
writeGl117Conf() {
    mkdir -p "$1/.gl-117"
    cat >"$1/.gl-117/conf" <<EOF
 width = 1280
 height = 720
 bpp = 24
 fullscreen = 0
 quality = $gl117Quality
 view = $gl117View
 dithering = 1
 antialiasing = 1
 specialeffects = 1
 dynamiclighting = 1
 sound = 100
 music = 100
 controls = 1
 difficulty = 1
 brightness = 0
 physics = 0
EOF
}

windowTitle() {
    case $1 in
    skyport | skyport-flight* | before-flight*) echo '^Skyport$' ;;
    gl-117) echo '^GL-117$' ;;
    crrcsim) echo '^CRRCSim' ;;
    glxgears) echo '^glxgears$' ;;
    esac
}

# Frames before the timed interval. gl-117 opens with a time-based intro (about ten seconds
# of a 2-D fire effect) that one Return key skips to its main menu, which flies a 3-D demo
# behind it; the wider margin keeps the intro frames out of the timing.
skipFrames() {
    case $1 in
    gl-117) echo 60 ;;
    skyport-flight* | before-flight*) echo 600 ;;
    *) echo 10 ;;
    esac
}

# Prepares a fresh HOME and prints the command line of one run.
prepare() { # prepare PROGRAM HOME
    local prog=$1 home=$2
    rm -rf "$home"
    mkdir -p "$home"
    case $prog in
    skyport) echo "$skyport --scene 2 --data-dir $home/data --quiet" ;;
    # The bot plays level 1 through the menu with a fixed frame time, so frames 600 to 900
    # are always the take-off run and the climb-out, whatever the machine's speed.
    skyport-flight) echo "$skyport --demo 1 --seed 7 --test-ads --dt 0.0166667 --data-dir $home/data --quiet" ;;
    skyport-flight-q0) echo "$skyport --demo 1 --seed 7 --test-ads --dt 0.0166667 --quality 0 --data-dir $home/data --quiet" ;;
    skyport-flight-q5) echo "$skyport --demo 1 --seed 7 --test-ads --dt 0.0166667 --quality 5 --data-dir $home/data --quiet" ;;
    before-flight) echo "$before --demo 1 --seed 7 --test-ads --dt 0.0166667 --data-dir $home/data --quiet" ;;
    before-flight-q0) echo "$before --demo 1 --seed 7 --test-ads --dt 0.0166667 --quality 0 --data-dir $home/data --quiet" ;;
    before-flight-q5) echo "$before --demo 1 --seed 7 --test-ads --dt 0.0166667 --quality 5 --data-dir $home/data --quiet" ;;
    gl-117) writeGl117Conf "$home"; echo "/usr/games/gl-117 -d1" ;;
    # 24- and 32-bit colour depth requests fail to set a video mode here and crrcsim falls
    # back to a 640x480 window; 16 still gets an 8/8/8 visual and the window asked for.
    crrcsim) echo "/usr/games/crrcsim -x 1280 -y 720 -c 16 -s off" ;;
    # The driver's own cost of a frame at this size: clear, three gears, swap.
    glxgears) echo "glxgears -geometry 1280x720" ;;
    esac
}

# Runs in the background during a run: waits for the window, records its size, skips the
# gl-117 intro and, when asked, takes a screenshot a little later.
watchWindow() { # watchWindow PROGRAM SIZE_FILE SHOT_FILE|-
    local prog=$1 sizeFile=$2 shot=$3 wid='' delay
    for _ in $(seq 3000); do
        wid=$(xdotool search --name "$(windowTitle "$prog")" 2>/dev/null | head -n 1)
        [ -n "$wid" ] && break
        sleep 0.02
    done
    [ -n "$wid" ] || return 0
    [ "$prog" = gl-117 ] && xdotool key --window "$wid" Return 2>/dev/null
    xwininfo -id "$wid" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}' \
        >"$sizeFile"
    [ "$shot" = - ] && return 0
    case $prog in
    skyport) delay=3 ;;
    # Shortly after frame 600 (the warm-up of a flight runs no longer than a measured one).
    skyport-flight* | before-flight*) [ "$currentMode" = pinned ] && delay=30 || delay=12 ;;
    gl-117) delay=1 ;;
    *) delay=1.5 ;;
    esac
    sleep "$delay"
    import -window root "$shot" 2>/dev/null
    xwininfo -id "$wid" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}' \
        >"$sizeFile"
}

# A run whose program could not open the display at all (seen now and then with gl-117's
# SDL 1.2 on a busy machine) is tried once more; any other failure stands.
runOnce() { # runOnce PROGRAM MODE INDEX
    tryOnce "$@"
    local log=$out/logs/$1-$2-$3.log
    if tail -n 1 "$out/failed.txt" | grep -q "^$1/$2/$3 " && grep -q "open X11 display" "$log"; then
        say "   $1/$2/$3: the display could not be opened; trying once more"
        sed -i '$d' "$out/failed.txt"
        sleep 1
        tryOnce "$@"
    fi
}

tryOnce() { # tryOnce PROGRAM MODE INDEX  (index 0 is the warm-up)
    local prog=$1 mode=$2 i=$3 home=$work/home-$1 tag=$1/$2/$3 skip total cmd pin=
    local log=$out/logs/$1-$2-$3.log sizeFile=$work/size shot=-
    skip=$(skipFrames "$prog")
    total=$((skip + frames))
    cmd=$(prepare "$prog" "$home")
    [ "$mode" = pinned ] && pin="taskset -c $pinCpus"
    # The warm-up run is not timed: it runs three times as long so that its screenshot is
    # taken while the program is still drawing.
    if [ "$i" -eq 0 ]; then
        shot=$out/shots/$prog-$mode.png
        # A flight ends with the level, so its warm-up keeps the measured length.
        case $prog in skyport-flight* | before-flight*) ;; *) total=$((3 * total)) ;; esac
    fi
    currentMode=$mode
    rm -f "$sizeFile"
    xdotool mousemove 640 360 2>/dev/null # crrcsim steers with the pointer: start centred
    watchWindow "$prog" "$sizeFile" "$shot" &
    helperPid=$!
    local before
    before=$(wc -l <"$raw")
    # shellcheck disable=SC2086 # the command lines are split on purpose
    # HOME is new for every run, but the cache folder is kept from the warm-up on, as a
    # player's machine keeps it from the first start: measured starts are second starts.
    mkdir -p "$work/cache-$prog"
    (cd "$home" && HOME=$home XDG_CACHE_HOME=$work/cache-$prog timeout -k 5 "$timeoutS" $pin env LD_PRELOAD="$shim" \
        SWAPCOUNT_OUT="$raw" SWAPCOUNT_FRAMES="$total" SWAPCOUNT_SKIP="$skip" \
        SWAPCOUNT_TAG="$tag" $cmd) >"$log" 2>&1
    local rc=$?
    kill "$helperPid" 2>/dev/null # still waiting for a window that never came
    wait "$helperPid" 2>/dev/null
    helperPid=
    local line size
    line=$(tail -n +$((before + 1)) "$raw" | grep "^tag=$tag " | tail -n 1)
    size=$(cat "$sizeFile" 2>/dev/null)
    if [ -n "$line" ] && [ "$(kv frames "$line")" -eq "$total" ]; then
        echo "$line size=${size:-?}" >>"$out/ok.txt"
        say "   $tag: ok, $(kv frames "$line") frames, window ${size:-?}"
    else
        echo "$tag rc=$rc frames=$(kv frames "$line") size=${size:-?}" >>"$out/failed.txt"
        say "   $tag: FAILED (exit $rc, $(kv frames "$line") frames of $total); log $log:"
        tail -n 5 "$log" | sed 's/^/      /' >&2
    fi
}

kv() { # kv KEY LINE: the value of KEY in a key=value line
    local word
    for word in $2; do
        [ "${word%%=*}" = "$1" ] && { echo "${word#*=}"; return; }
    done
    echo 0
}

say "== $runs measured runs (+1 warm-up) of $frames timed frames per program and mode"
: >"$out/ok.txt"
: >"$out/failed.txt"
for i in $(seq 0 "$runs"); do
    for mode in $modes; do
        for prog in $programs; do
            [ -n "${unavailable[$prog]:-}" ] && continue
            runOnce "$prog" "$mode" "$i"
        done
    done
done

# --- the table ----------------------------------------------------------------------------
median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2] + v[NR/2+1]) / 2}'; }
fmt() { [ "$2" = - ] && echo - || printf "%.$1f" "$2"; }

table=$out/table.md
{
    echo "| program | cores | window | first frame (s) | ms wall / frame | ms CPU / frame | peak RSS (MiB) | runs ok |"
    echo "|---|---|---|---|---|---|---|---|"
    for mode in $modes; do
        for prog in $programs; do
            label=$prog
            [ "$prog" = skyport ] && label="skyport (gameplay scene, mission dialog over the runway)"
            [ "$prog" = skyport-flight ] && label="skyport (level 1 flown by the bot: take-off and climb)"
            [ "$prog" = skyport-flight-q0 ] && label="skyport, the same flight at quality 0"
            [ "$prog" = skyport-flight-q5 ] && label="skyport, the same flight at quality 5"
            [ "$prog" = before-flight ] && label="skyport before (BEFORE), the same flight"
            [ "$prog" = before-flight-q0 ] && label="skyport before (BEFORE), the flight at quality 0"
            [ "$prog" = before-flight-q5 ] && label="skyport before (BEFORE), the flight at quality 5"
            [ "$prog" = gl-117 ] && label="gl-117 (main menu over its 3-D demo flight; quality $gl117Quality, view $gl117View)"
            [ "$prog" = crrcsim ] && label="crrcsim (flying field, glider in flight)"
            [ "$prog" = glxgears ] && label="glxgears (the driver's floor: three gears, 1280x720)"
            cores="all ($(nproc))"
            [ "$mode" = pinned ] && cores="2 (taskset -c $pinCpus)"
            if [ -n "${unavailable[$prog]:-}" ]; then
                echo "| $label | $cores | - | not run: ${unavailable[$prog]} | | | | 0/$runs |"
                continue
            fi
            lines=$(grep " tag=$prog/$mode/" <(sed 's/^/ /' "$out/ok.txt") | grep -v "/$mode/0 " || true)
            n=$(printf '%s' "$lines" | grep -c . || true)
            if [ "$n" -eq 0 ]; then
                echo "| $label | $cores | - | did not run: see failed.txt and logs/ | | | | 0/$runs |"
                continue
            fi
            ff=$(while read -r l; do kv first_frame_s "$l"; done <<<"$lines" | median)
            wall=$(while read -r l; do awk -v w="$(kv wall_s "$l")" -v f="$(kv timed_frames "$l")" 'BEGIN {print 1000 * w / f}'; done <<<"$lines" | median)
            cpu=$(while read -r l; do awk -v c="$(kv cpu_s "$l")" -v f="$(kv timed_frames "$l")" 'BEGIN {print 1000 * c / f}'; done <<<"$lines" | median)
            rss=$(while read -r l; do awk -v k="$(kv maxrss_kib "$l")" 'BEGIN {print k / 1024}'; done <<<"$lines" | median)
            size=$(while read -r l; do kv size "$l"; done <<<"$lines" | sort | uniq -c | sort -rn | awk 'NR == 1 {print $2}')
            echo "| $label | $cores | $size | $(fmt 2 "$ff") | $(fmt 1 "$wall") | $(fmt 1 "$cpu") | $(fmt 0 "$rss") | $n/$runs |"
        done
    done
} >"$table"
say "== medians of the measured runs (warm-up dropped); raw lines in $out/ok.txt"
cat "$table"
if [ -s "$out/failed.txt" ]; then
    say "== failed runs:"
    cat "$out/failed.txt" >&2
fi
say "== screenshots of the warm-up runs in $out/shots"
