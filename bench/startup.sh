#!/usr/bin/env bash
# Start-up as whole processes, paired run by run so that drift of a shared machine falls on
# every build alike: each round runs every build once per case, in turn, on one private Xvfb
# (1280x720x24, Mesa llvmpipe), and the medians are printed.
#
# Each run is timed by the comparison's swap counter (bench/compare/swapcount.c, preloaded):
# from the process's start (fork) to the end of its first and of its second presented frame,
# after which the counter ends the process, so the game's shutdown is not in the figures.
#
# Usage: bench/startup.sh BINARY [BINARY...]     (default build/skyport)
# Environment: ROUNDS=7, PIN="taskset -c 0,1" (empty: all cores)
# Cases:
#   gameplay-cold  --scene 2, fresh data folder and empty cache folder (a first start)
#   gameplay-warm  the same with the cache folder of an earlier start (a second start)
#   splash-warm    no --scene: the splash, as a player's second start shows it
#   menu-warm      --scene 1: the main menu; its second frame has read input (interactive)
set -u
here=$(cd "$(dirname "$0")" && pwd)
rounds=${ROUNDS:-7}
pin=${PIN-taskset -c 0,1}
bins=("$@")
[ ${#bins[@]} -eq 0 ] && bins=(build/skyport)
work=$(mktemp -d "${TMPDIR:-/tmp}/skystart.XXXXXX")
xvfbPid=
cleanup() {
    [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
cc -shared -fPIC -O2 -o "$work/swapcount.so" "$here/compare/swapcount.c" -ldl || exit 1
for n in $(seq 150 240); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfbPid=$!
    sleep 1
    if kill -0 "$xvfbPid" 2>/dev/null; then export DISPLAY=:$n; break; fi
    xvfbPid=
done
[ -n "$xvfbPid" ] || { echo "could not start Xvfb" >&2; exit 1; }
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

once() { # once BINARY_INDEX CASE: prints the seconds to the first and to the second frame
    local bin=${bins[$1]} dir=$work/run
    rm -rf "$dir"
    mkdir -p "$dir"
    local cache=$work/cache-$1
    local args="--scene 2"
    case $2 in
    gameplay-cold) cache=$dir/cache ;;
    splash-warm) args="" ;;
    menu-warm) args="--scene 1" ;;
    esac
    rm -f "$dir/frames.txt"
    # shellcheck disable=SC2086 # the arguments are split on purpose
    XDG_CACHE_HOME=$cache SWAPCOUNT_FRAMES=2 SWAPCOUNT_SKIP=1 SWAPCOUNT_OUT=$dir/frames.txt \
        LD_PRELOAD=$work/swapcount.so $pin "$bin" $args --data-dir "$dir/data" --quiet >/dev/null 2>&1
    awk '{for (i = 1; i <= NF; i++) {split($i, kv, "="); v[kv[1]] = kv[2]}
          printf "%.3f %.3f\n", v["first_frame_s"], v["first_frame_s"] + v["wall_s"]}' \
        "$dir/frames.txt" 2>/dev/null || echo "nan nan"
}

cases="gameplay-cold gameplay-warm splash-warm menu-warm"
for i in "${!bins[@]}"; do once "$i" gameplay-warm >/dev/null; done # fills the warm caches
for _ in $(seq "$rounds"); do
    for c in $cases; do
        for i in "${!bins[@]}"; do echo "$i $c $(once "$i" "$c")" >>"$work/times"; done
    done
done
median() { # median COLUMN BINARY_INDEX CASE
    awk -v i="$2" -v c="$3" -v k="$1" '$1 == i && $2 == c {print $k}' "$work/times" | sort -g |
        awk '{v[NR]=$1} END {if (NR == 0) printf "–"; else printf "%.2f s", (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'
}
printf '| case |'; for b in "${bins[@]}"; do printf ' %s: first frame | second frame |' "$b"; done; echo
printf '|---|'; for _ in "${bins[@]}"; do printf -- '---|---|'; done; echo
for c in $cases; do
    printf '| %s |' "$c"
    for i in "${!bins[@]}"; do printf ' %s | %s |' "$(median 3 "$i" "$c")" "$(median 4 "$i" "$c")"; done
    echo
done
