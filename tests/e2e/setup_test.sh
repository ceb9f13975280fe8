#!/usr/bin/env bash
# tools/setup.sh against stand-ins for dpkg, id, sudo and apt-get: as root it installs
# without sudo, as a user through sudo, and without either it names the packages and the
# command in one line; it prints one line per phase and keeps apt's output in its log. The
# demo set holds no test tool; git is in the test set.
set -euo pipefail
source_dir=${BELLWORT_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; for f in out err calls; do echo "--- $f:" >&2; cat "$work/$f" >&2 || true; done; exit 1; }

# A PATH of its own: the few real tools the script uses, and the stand-ins.
make_path() {  # make_path WITH_SUDO
  rm -rf "$work/bin"
  mkdir "$work/bin"
  for tool in bash env tail cat mkdir rm; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
  cat >"$work/bin/dpkg" <<'SH'
#!/bin/bash
for name in $SHIM_MISSING; do [ "$name" = "$2" ] && exit 1; done
exit 0
SH
  cat >"$work/bin/id" <<'SH'
#!/bin/bash
echo "$SHIM_UID"
SH
  cat >"$work/bin/apt-get" <<'SH'
#!/bin/bash
echo "apt-get $* (frontend ${DEBIAN_FRONTEND:-unset})" >>"$SHIM_CALLS"
for i in 1 2 3 4 5 6 7 8 9 10; do echo "Selecting previously unselected package $i"; done
[ "$1" != install ] || [ -z "${SHIM_INSTALL_FAILS:-}" ] || { echo "E: Unable to locate package"; exit 100; }
SH
  if [ "$1" = yes ]; then
    cat >"$work/bin/sudo" <<'SH'
#!/bin/bash
echo "sudo" >>"$SHIM_CALLS"
exec "$@"
SH
  fi
  chmod +x "$work/bin"/*
}

run_setup() {  # run_setup UID WITH_SUDO MISSING [INSTALL_FAILS]; sets $status
  make_path "$2"
  : >"$work/calls"
  status=0
  env -i PATH="$work/bin" HOME="$work" BELLWORT_SETUP_LOG="$work/log" SHIM_UID="$1" \
    SHIM_MISSING="$3" SHIM_CALLS="$work/calls" SHIM_INSTALL_FAILS="${4:-}" \
    "$work/bin/bash" "$source_dir/tools/setup.sh" ${SETUP_SETS:-} >"$work/out" 2>"$work/err" ||
    status=$?
}

expect_out() {  # expect_out TEXT: stdout is exactly TEXT
  [ "$(cat "$work/out")" = "$1" ] || fail "stdout is not: $1"
}

phases="setup: updating the package lists (full log: $work/log)
setup: installing 2 packages: tmux man-db
setup: done"
apt_calls="apt-get update (frontend unset)
apt-get install -y tmux man-db (frontend noninteractive)"

run_setup 0 yes "tmux man-db"
[ "$status" = 0 ] || fail "root: status $status"
expect_out "$phases"
[ "$(cat "$work/calls")" = "$apt_calls" ] || fail "root: apt-get was not run without sudo"
grep -q "Selecting previously unselected package 10" "$work/log" || fail "apt's output is not in the log"

run_setup 1000 yes "tmux man-db"
[ "$status" = 0 ] || fail "sudo user: status $status"
expect_out "$phases"
[ "$(cat "$work/calls")" = "sudo
apt-get update (frontend unset)
sudo
apt-get install -y tmux man-db (frontend noninteractive)" ] || fail "the user's apt-get did not go through sudo"

run_setup 1000 no "tmux man-db"
[ "$status" = 1 ] || fail "no sudo: status $status, not 1"
[ ! -s "$work/calls" ] || fail "no sudo: apt-get was run"
[ "$(wc -l <"$work/err")" = 1 ] || fail "no sudo: not one line on stderr"
grep -qF "as root run: apt-get install tmux man-db" "$work/err" || fail "no sudo: the command is not named"

run_setup 1000 no ""
[ "$status" = 0 ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "all installed: not a quiet success"

run_setup 0 no "tmux man-db" fails
[ "$status" = 1 ] || fail "failed install: status $status, not 1"
grep -qF "setup: installing the packages failed; the last lines of $work/log:" "$work/err" ||
  fail "failed install: the log is not named"
grep -qF "E: Unable to locate package" "$work/err" || fail "failed install: apt's error is not shown"
# The sets: the demo's holds the compiler and Python but neither Chromium nor clang-tidy nor
# tmux; the test set (the default) holds git; dosbox adds DOSBox and nasm.
SETUP_SETS="demo" run_setup 0 yes "chromium clang-tidy tmux g++ python3 git dosbox"
[ "$status" = 0 ] || fail "demo set: status $status"
grep -qxF "setup: installing 2 packages: g++ python3" "$work/out" || fail "demo set: not only g++ and python3"
SETUP_SETS="demo dosbox" run_setup 0 yes "chromium g++ dosbox nasm"
grep -qxF "setup: installing 3 packages: g++ dosbox nasm" "$work/out" || fail "demo and dosbox sets"
run_setup 0 yes "git chromium"
grep -qxF "setup: installing 2 packages: chromium git" "$work/out" || fail "test set: not chromium and git"
SETUP_SETS="everything" run_setup 0 yes ""
[ "$status" = 2 ] || fail "unknown set: status $status, not 2"
grep -qF "setup: no package set everything" "$work/err" || fail "unknown set: no message"
echo "setup: ok"
