#!/usr/bin/env bash
# Start-up as whole processes, paired run by run so that drift of a shared machine falls on
# every build alike: each round runs every build once per case, in turn, on one private Xvfb
# (1280x720x24, Mesa llvmpipe), and the medians of wall time are printed.
#
# Usage: bench/startup.sh BINARY [BINARY...]     (default build/skyport)
# Environment: ROUNDS=7, PIN="taskset -c 0,1" (empty: all cores)
# Cases:
#   gameplay-cold  --scene 2 --frames 1, fresh data folder and empty cache folder
#   gameplay-warm  the same with the cache folder of an earlier start (a second start)
#   menu-warm      --scene 1 --frames 2: the main menu built and drawn twice (interactive)
set -u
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

once() { # once BINARY_INDEX CASE: prints the wall seconds of one run
    local bin=${bins[$1]} dir=$work/run
    rm -rf "$dir"
    mkdir -p "$dir"
    local cache=$work/cache-$1
    local args="--scene 2 --frames 1"
    case $2 in
    gameplay-cold) cache=$dir/cache ;;
    menu-warm) args="--scene 1 --frames 2" ;;
    esac
    local t0 t1
    t0=$(date +%s.%N)
    # shellcheck disable=SC2086 # the arguments are split on purpose
    XDG_CACHE_HOME=$cache $pin "$bin" $args --data-dir "$dir/data" --quiet >/dev/null 2>&1
    t1=$(date +%s.%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.3f\n", b - a}'
}

cases="gameplay-cold gameplay-warm menu-warm"
for i in "${!bins[@]}"; do once "$i" gameplay-warm >/dev/null; done # fills the warm caches
for _ in $(seq "$rounds"); do
    for c in $cases; do
        for i in "${!bins[@]}"; do echo "$i $c $(once "$i" "$c")" >>"$work/times"; done
    done
done
printf '| case |'; for b in "${bins[@]}"; do printf ' %s |' "$b"; done; echo
printf '|---|'; for _ in "${bins[@]}"; do printf -- '---|'; done; echo
for c in $cases; do
    printf '| %s |' "$c"
    for i in "${!bins[@]}"; do
        awk -v i="$i" -v c="$c" '$1 == i && $2 == c {print $3}' "$work/times" | sort -g |
            awk '{v[NR]=$1} END {printf " %.2f s |", (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'
    done
    echo
done
