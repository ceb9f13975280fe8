#!/usr/bin/env bash
# The caller log and chat file viewers in a real terminal on the demo board: F2 shows node 1's
# newest log lines, "+" moves to node 2, F2 there prints node 2's log to a file printer byte
# for byte and leaves no temporary copy, the node monitor comes back on node 2, F3 shows the
# chat file, and ESC ends the monitor with the terminal given back.
set -euo pipefail
bin=${BELLWORT_BIN:?BELLWORT_BIN names the build directory}
source_dir=${BELLWORT_SOURCE:?BELLWORT_SOURCE names the source tree}
work=$(mktemp -d)
socket=bellwort-viewers-$$
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

screen() { tmux -L "$socket" capture-pane -p -t viewers; }
fail() {
  echo "FAIL: $*" >&2
  screen >&2 || true
  exit 1
}
press() { tmux -L "$socket" send-keys -t viewers "$@"; }
# Waits up to five seconds for a text on the screen.
wait_for() {
  local deadline=$((SECONDS + 5))
  until screen | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || fail "never shown: $1"
    sleep 0.1
  done
}
# The text of record n (from 1; 0 is the newest) of a caller log without trailing blanks.
log_line() {
  python3 - "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
count = len(data) // 64
n = int(sys.argv[2]) or count
print(data[(n - 1) * 64:(n - 1) * 64 + 62].decode("cp437").rstrip())
PY
}

python3 "$source_dir/demo/generate.py" --quiet "$work/board"
main=$work/board/PCB/MAIN
cd "$work/board/BELLWORT"
tmux -L "$socket" new-session -d -s viewers -x 80 -y 25 \
  "env BELLWORT_DRIVE_C='$work/board' BELLWORT_PRINTER='file:$work/printed' BELLWORT_SOUND=off \
   '$bin/bellwort'; echo bellwort ended; sleep 30"
wait_for "Node Monitoring Utility Program"

press F2
wait_for "[ Callers Log Viewer ]"
wait_for "[ Node #1 ]"
wait_for "$(log_line "$main/CALLER1" 0)"

press +
wait_for "[ Node #2 ]"
wait_for "$(log_line "$main/CALLER2" 0)"

press F2
wait_for "Node #2 Callers Log Has Been Printed"
cmp -s "$work/printed" "$main/CALLER2" || fail "the printout is not node 2's log byte for byte"
[ ! -e "$work/board/BELLWORT/\$\$\$\$.\$\$\$" ] || fail "the temporary copy was left behind"
press Space
wait_for "[ Callers Log Viewer ]"
wait_for "$(log_line "$main/CALLER2" 0)"

press Escape
wait_for "Node Monitoring Utility Program"
press F3
wait_for "[ Node Chat File Viewer ]"
wait_for "[ Node #2 ]"
press Escape
wait_for "Node Monitoring Utility Program"
press Escape
wait_for "bellwort ended"
