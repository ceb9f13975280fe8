#!/usr/bin/env bash
# tools/lint.sh --format finds the C++ files without git too (a git that fails stands in for
# none), and where there are none it says so and fails at once instead of leaving
# clang-format waiting on its standard input.
set -euo pipefail
source_dir=${BELLWORT_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/out" >&2 || true; exit 1; }

mkdir -p "$work/bin" "$work/tree/tools" "$work/tree/src/x"
printf '#!/bin/sh\nexit 127\n' >"$work/bin/git"
chmod +x "$work/bin/git"
cp "$source_dir/tools/lint.sh" "$source_dir/tools/jobs.sh" "$work/tree/tools/"
cp "$source_dir/.clang-format" "$work/tree/"

# A standard input that never ends: a FIFO this shell holds open for writing too.
mkfifo "$work/input"
exec 3<>"$work/input"
lint() { PATH="$work/bin:$PATH" timeout 30 bash "$work/tree/tools/lint.sh" --format <&3 >"$work/out" 2>&1; }

# No C++ file at all: a message and status 1 at once.
status=0
lint || status=$?
[ "$status" = 1 ] || fail "no files: status $status, not 1 (124 is a hang)"
grep -qF "lint: no C++ files found" "$work/out" || fail "no files: no message"

# Without git the files are found all the same: a badly laid out one fails the check.
printf 'int  main( ) {return 0;}\n' >"$work/tree/src/x/bad.cpp"
status=0
lint || status=$?
[ "$status" = 1 ] || fail "a bad file without git: status $status, not 1"
grep -qF "src/x/bad.cpp" "$work/out" || fail "the bad file is not named"
clang-format -i "$work/tree/src/x/bad.cpp"
lint || fail "a well laid out file without git fails"
echo "lint files: ok"
