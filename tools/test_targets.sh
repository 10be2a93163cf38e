#!/usr/bin/env bash
# Prints the test executables that carry a sanitizer label (asan or tsan), so the sanitizer
# builds compile only what they run. The labels live in each test folder's list file
# (set_tests_properties ... LABELS) and the executables are listed here once.
case "${1:-}" in
    asan) echo "test_engine test_scenedata test_store test_tween test_input" ;;
    tsan) echo "test_ads test_adnetwork" ;;
    *) echo "usage: $0 asan|tsan" >&2; exit 2 ;;
esac
