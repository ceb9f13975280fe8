#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build/fuzz), makes their seed corpora and
# runs every target at once for SECONDS each (20 by default); fails when any finds a crash,
# a sanitizer report or a broken rule, and shows that target's log and the input it kept.
# usage: tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBELLWORT_FUZZ=ON -DBELLWORT_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(tools/jobs.sh)" --target fuzz_targets
run=$PWD/build/fuzz/run
rm -rf "$run"
mkdir -p "$run/artifacts"
python3 fuzz/make_seeds.py "$run/seeds"
declare -A pids
for target in build/fuzz/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  mkdir -p "$run/corpus/$name"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
    -artifact_prefix="$run/artifacts/$name-" "$run/corpus/$name" "$run/seeds/$name" \
    >"$run/$name.log" 2>&1 &
  pids[$name]=$!
done
failed=0
for name in "${!pids[@]}"; do
  if wait "${pids[$name]}"; then
    echo "fuzz $name: $(grep -o 'DONE.*exec/s: [0-9]*' "$run/$name.log" | tail -1)"
  else
    echo "fuzz $name: FAILED"
    tail -40 "$run/$name.log"
    ls "$run/artifacts/$name-"* 2>/dev/null || true
    failed=1
  fi
done
exit "$failed"
