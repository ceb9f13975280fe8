#!/usr/bin/env bash
# Builds the release configuration with its benchmarks and runs every benchmark: the
# bench/*_bench programs (Google Benchmark) and the bench/*.sh scripts that time the real
# programs. Prints each one's report; exits 1 when any of them failed or missed its goal.
set -euo pipefail
cd "$(dirname "$0")/.."
build_log=$(mktemp)
trap 'rm -f "$build_log"' EXIT
tools/build.sh release >"$build_log" 2>&1 || { cat "$build_log" >&2; exit 1; }
failed=()
for program in build/release/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" || failed+=("$(basename "$program")")
done
for script in bench/*.sh; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  BELLWORT_BIN=$PWD/build/release bash "$script" || failed+=("$(basename "$script")")
done
if ((${#failed[@]})); then
  echo "failed or missed a goal: ${failed[*]}" >&2
  exit 1
fi
