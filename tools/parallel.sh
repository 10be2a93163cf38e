#!/usr/bin/env bash
# Runs commands side by side and prints each one's output whole, in the order they were
# queued, so the log reads as if they had run one after the other. Sourced by the test
# scripts:
#   source tools/parallel.sh
#   par_run "title" command args...     (starts it once fewer than PAR_JOBS are running)
#   par_wait                            (prints every output; fails when any command failed)
# PAR_JOBS defaults to the number of usable cores.
PAR_JOBS=${PAR_JOBS:-$(nproc)}
par_dir=$(mktemp -d)
par_count=0
par_titles=()

par_run() {
    local title=$1
    shift
    while [ "$(jobs -rp | wc -l)" -ge "$PAR_JOBS" ]; do wait -n || true; done
    local n=$par_count
    par_titles[n]=$title
    par_count=$((par_count + 1))
    ( "$@" >"$par_dir/$n.out" 2>&1; echo $? >"$par_dir/$n.rc" ) &
}

par_wait() {
    wait
    local n status=0
    for ((n = 0; n < par_count; n++)); do
        [ -n "${par_titles[n]}" ] && echo "${par_titles[n]}"
        cat "$par_dir/$n.out"
        [ "$(cat "$par_dir/$n.rc" 2>/dev/null)" = 0 ] || status=1
    done
    rm -rf "$par_dir"
    par_dir=$(mktemp -d)
    par_count=0
    par_titles=()
    return $status
}
