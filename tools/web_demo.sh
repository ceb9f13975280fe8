#!/usr/bin/env bash
# Runs the web view on the demo board: sets the machine up, builds the release binaries,
# writes a fresh board into demo/board, starts its simulator and serves the board on
# http://127.0.0.1:8080/ (or --listen ADDRESS:PORT) until Ctrl+C. Other options are handed to
# demo/generate.py, e.g.  tools/web_demo.sh --nodes 99   tools/web_demo.sh --format 15
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
board=$root/demo/board
listen=127.0.0.1:8080
generate=()
while (($#)); do
  case $1 in
    -h | --help)
      echo "usage: tools/web_demo.sh [--listen ADDRESS:PORT] [--nodes N] [--seed S] [--format 53|15]"
      echo "Builds bellwort-web and serves a fresh demo board in demo/board while"
      echo "demo/simulate.py plays the board; Ctrl+C ends both."
      exit 0 ;;
    --listen) listen=$2; shift 2 ;;
    *) generate+=("$1"); shift ;;
  esac
done

tools/setup.sh
tools/build.sh release
python3 demo/generate.py "${generate[@]}" "$board"

simulator=
stop_simulator() {
  if [ -n "$simulator" ]; then
    kill "$simulator" 2>/dev/null || true
    wait "$simulator" 2>/dev/null || true
    simulator=
  fi
}
trap stop_simulator EXIT

python3 demo/simulate.py "$board" --watch-pid $$ 2>"$board/simulate.log" &
simulator=$!

echo "Open http://$listen/ in a browser; Ctrl+C stops the web view and the simulator."
cd "$board/BELLWORT"
BELLWORT_DRIVE_C="$board" "$root/build/release/bellwort-web" --listen "$listen" &
web=$!
# A signal to this script alone (not to its whole group, as Ctrl+C is) reaches the web view.
trap 'kill -TERM "$web" 2>/dev/null || true' INT TERM HUP
status=0
while kill -0 "$web" 2>/dev/null; do
  wait "$web" && status=0 || status=$?
done
exit "$status"
