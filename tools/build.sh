#!/usr/bin/env bash
# Builds one configuration of CMakePresets.json: release (build/release), asan (build/asan,
# with sanitizers), tsan (build/tsan, with ThreadSanitizer) or clang (build/clang, built by
# clang; the lint reads its compile commands). Targets named after it are built alone.
#   tools/build.sh [release|asan|tsan|clang] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
  release | asan | tsan | clang) cmake --preset "$kind" >/dev/null ;;
  *) echo "usage: tools/build.sh [release|asan|tsan|clang] [TARGET...]" >&2; exit 2 ;;
esac
shift $(($# > 0 ? 1 : 0))
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build --preset "$kind" -j "$(tools/jobs.sh)" "${targets[@]}"
