#!/usr/bin/env bash
# Sets the machine up, checks that every include points down the house, builds both
# configurations and runs every test: the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then all tests (tmux runs of the real
# binaries included) on the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
python3 tools/check_includes.py
tools/build.sh asan
tools/build.sh release
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
(cd build/asan && ctest -L unit -j "$jobs" --output-on-failure)
(cd build/release && ctest -j "$jobs" --output-on-failure)
