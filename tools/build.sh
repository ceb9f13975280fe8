#!/usr/bin/env bash
# Builds one configuration of CMakePresets.json: release (build/release), asan (build/asan,
# with sanitizers) or clang (build/clang, built by clang; the lint reads its compile commands).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
  release | asan | clang) cmake --preset "$kind" >/dev/null ;;
  *) echo "usage: tools/build.sh [release|asan|clang]" >&2; exit 2 ;;
esac
cmake --build --preset "$kind" -j "$(tools/jobs.sh)"
