#!/usr/bin/env bash
# Runs the node monitor on the demo board: sets the machine up, builds the release binaries,
# writes a fresh board into demo/board, starts its simulator and runs bellwort on it. Leaving
# the monitor (ESC) stops the simulator. Options are handed to demo/generate.py, e.g.
#   tools/demo.sh --nodes 99      tools/demo.sh --format 15   (a PCBoard 15.x node status file)
# --dosbox runs the board's utilities (and ENTER's NODE) as DOS programs in DOSBox: small DOS
# stand-ins assembled from demo/dos/standin.asm, with BELLWORT_COMSPEC=dosbox.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
board=$root/demo/board
dosbox=
generate=()
for option in "$@"; do
  case $option in
    -h | --help)
      echo "usage: tools/demo.sh [--nodes N] [--users N] [--seed S] [--format 53|15] [--dosbox]"
      echo "Builds bellwort and runs it on a fresh demo board in demo/board while"
      echo "demo/simulate.py plays the board; ESC in the node monitor ends both."
      echo "--dosbox: PCBoard's utilities are DOS stand-ins run in DOSBox."
      exit 0 ;;
    --dosbox) dosbox=1 ;;
    *) generate+=("$option") ;;
  esac
done

# The demo's own packages (no test tools) and a build of its own without the tests and
# benchmarks, whose libraries tools/test.sh installs.
if [ -n "$dosbox" ]; then tools/setup.sh demo dosbox; else tools/setup.sh demo; fi
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELLWORT_TESTS=OFF \
  -DBELLWORT_BENCH=OFF >/dev/null
cmake --build build/demo -j "$(tools/jobs.sh)" --target bellwort setwell keyloom findlst
python3 demo/generate.py ${generate[@]+"${generate[@]}"} "$board"
comspec=()
if [ -n "$dosbox" ]; then
  # Each stand-in lies where DOS finds it: in line 12's directory for the utilities run there,
  # in line 13's for PCBSTATS, PCBNUM and NODE; the ones a sysop works in wait for a key.
  standin() {
    nasm -f bin ${3:+-D$3} -DNAME="'$1'" -o "$board/$2/$1.COM" demo/dos/standin.asm
  }
  for name in PCBPACK; do standin "$name" NODE3; done
  for name in PCBFILER PCBSM PCBSETUP; do standin "$name" NODE3 INTERACTIVE; done
  for name in PCBSTATS PCBNUM NODE; do standin "$name" BELLWORT; done
  comspec=(BELLWORT_COMSPEC=dosbox)
fi

simulator=
stop_simulator() {
  if [ -n "$simulator" ]; then
    kill "$simulator" 2>/dev/null || true
    wait "$simulator" 2>/dev/null || true
    simulator=
  fi
}
trap stop_simulator EXIT
trap 'stop_simulator; exit 130' INT
trap 'stop_simulator; exit 143' TERM
trap 'stop_simulator; exit 129' HUP

python3 demo/simulate.py "$board" --watch-pid $$ 2>"$board/simulate.log" &
simulator=$!

# ENTER starts the network monitor "NODE n n": the demo's own stands first on PATH.
cd "$board/BELLWORT"
status=0
env PATH="$root/demo/bin:$PATH" BELLWORT_DRIVE_C="$board" ${comspec[@]+"${comspec[@]}"} \
  "$root/build/demo/bellwort" || status=$?
exit "$status"
