#!/usr/bin/env bash
# Builds the release configuration and runs every benchmark: the bench/*_bench programs and
# the bench/*.sh scripts, which time the real programs beside their anchors (ripgrep, grep,
# htop). Each figure is printed with its goal; all of them are also written as one JSON file,
# build/release/bench-results.json (or the path given), to compare a run with an earlier one.
# Exits 1 when any benchmark failed or any figure missed its goal, naming each.
#   tools/bench.sh [RESULTS.json]
set -euo pipefail
cd "$(dirname "$0")/.."
results=${1:-$PWD/build/release/bench-results.json}
build_log=$(mktemp)
lines=$(mktemp)
trap 'rm -f "$build_log" "$lines"' EXIT
tools/build.sh release >"$build_log" 2>&1 || { cat "$build_log" >&2; exit 1; }
for anchor in rg grep htop; do
  command -v "$anchor" >/dev/null || echo "note: $anchor is missing (apt install ripgrep grep htop); its figures will fail" >&2
done
export BELLWORT_BENCH_RESULTS=$lines BELLWORT_BIN=$PWD/build/release
failed=()
# The programs of bench/*_bench.cpp only: a build folder may still hold one that is gone.
for source in bench/*_bench.cpp; do
  program=build/release/bench/$(basename "$source" .cpp)
  echo "== $(basename "$program")"
  "$program" || failed+=("$(basename "$program")")
done
for script in bench/*.sh; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  bash "$script" || failed+=("$(basename "$script")")
done
python3 - "$lines" "$results" <<'PY'
import json, os, platform, sys, time
figures = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
with open(sys.argv[2], "w") as out:
    json.dump({"time": time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime()),
               "machine": platform.node(), "processors": os.cpu_count(),
               "load": os.getloadavg(), "figures": figures}, out, indent=1)
    out.write("\n")
for figure in figures:
    if not figure["met"]:
        print("MISSED %s: %s (goal %s %s %s)" % (figure["figure"], figure["value"],
              figure["goal"], figure["limit"], figure["unit"]) if figure["unit"] else
              "FAILED %s: %s" % (figure["figure"], figure["anchor"]), file=sys.stderr)
print("%d figures written to %s" % (len(figures), sys.argv[2]))
PY
if ((${#failed[@]})); then
  echo "failed or missed a goal: ${failed[*]}" >&2
  exit 1
fi
