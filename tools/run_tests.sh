#!/usr/bin/env bash
# Runs the named test executables of a build tree one after the other; fails when any fails.
# Usage: tools/run_tests.sh BUILD_DIR test_a test_b ...
set -uo pipefail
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
    echo "--- $t"
    "$exe" --gtest_brief=1 || status=1
done
exit $status
