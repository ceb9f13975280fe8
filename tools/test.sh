#!/usr/bin/env bash
# Sets the machine up, checks that every include points down the house and that the code
# keeps the house style (tools/lint.sh), builds both configurations and runs every test: the
# unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, the viewers' tests (the
# search's reading threads) under ThreadSanitizer, then all tests (tmux runs of the real
# binaries included) on the release build, then a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh test
python3 tools/check_includes.py
tools/lint.sh
tools/build.sh asan
tools/build.sh release
jobs=$(tools/jobs.sh)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
(cd build/asan && ctest -L unit -j "$jobs" --output-on-failure)
BW_BUILD_JOBS=$jobs tools/build.sh tsan test_monitor_viewers
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build/tsan/tests/test_monitor_viewers
(cd build/release && ctest -j "$jobs" --output-on-failure)
# Every parser under libFuzzer for about 20 seconds, all targets at once.
tools/fuzz.sh 20
