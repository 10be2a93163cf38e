#!/usr/bin/env bash
# Runs the named test executables of a build tree side by side (up to one per core; each
# one's output is printed whole, in the order given); fails when any fails.
# Usage: tools/run_tests.sh BUILD_DIR test_a test_b ...
set -uo pipefail
source "$(dirname "$0")/parallel.sh"
dir=$1
shift
status=0
for t in "$@"; do
    exe=$(find "$dir" -name "$t" -type f -executable | head -n 1)
    if [ -z "$exe" ]; then
        echo "missing test executable $t in $dir"
        status=1
        continue
    fi
    par_run "--- $t" "$exe" --gtest_brief=1
done
par_wait || status=1
exit $status
