#!/usr/bin/env bash
# The house style, checked: every C++ file as .clang-format lays it out, and every file the
# clang configuration compiles clang-tidy clean for the checks and names of .clang-tidy. The
# clang configuration is only configured here, not built; clang-tidy runs on all cores.
# usage: tools/lint.sh [--format]   (--format: the layout alone, in seconds; ctest runs that)
set -euo pipefail
cd "$(dirname "$0")/.."
# The repository's C++ files; without git, or outside a repository (a source tarball), every
# C++ file of the source folders.
if command -v git >/dev/null 2>&1 && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t sources < <(find src tests bench fuzz demo -type f \( -name '*.cpp' -o -name '*.h' \) \
    2>/dev/null | sort)
fi
# A tool handed no file would read standard input and wait for ever.
if ((${#sources[@]} == 0)); then
  echo "lint: no C++ files found in $PWD" >&2
  exit 1
fi
status=0
clang-format --dry-run -Werror "${sources[@]}" </dev/null || status=1
if [ "${1:-}" = --format ]; then
  ((status == 0)) || echo "lint: run clang-format -i on the files above" >&2
  exit "$status"
fi
cmake --preset clang >/dev/null
report=$(mktemp)
trap 'rm -f "$report"' EXIT
python3 -c '
import json, sys
for entry in json.load(open("build/clang/compile_commands.json")):
    print(entry["file"])' | sort -u |
  xargs -r -P "$(tools/jobs.sh)" -n 4 clang-tidy -p build/clang --quiet >"$report" 2>/dev/null || status=1
# A header included by many files reports the same finding many times: each is shown once.
grep -E '^[^ ].*: (error|warning): ' "$report" | sort -u || true
if ((status)); then
  echo "lint: the files above do not follow the house style" >&2
fi
exit "$status"
