#!/usr/bin/env bash
# The node status file cannot be opened at the start: the result error screen with 258 for
# a missing USERNET.DAT (which is not created), and 271 with its extra line for a drive that
# is not mapped; each sounds the bell, leaves the cursor on row 15, restores the terminal and ends with
# status 3. A FIFO in USERNET.DAT's place is refused at once (261, access denied), not waited
# for.
source "$(dirname "$0")/monitor_tmux.sh"

expect_error_screen() {  # expect_error_screen CODE
  wait_for "[ Bellwort Error ]"
  local status
  status=$(wait_for_exit)
  [ "$status" = 3 ] || fail "the result error ended with status $status, not 3"
  expect_cells 1 31 "[ Bellwort Error ]"
  expect_cells 3 32 " Error Code # $1"
  [ "$(bw_text_at 13 1 1)" = "╚" ] || fail "the box does not end on row 13"
  [ "$(cursor_position)" = "15 1" ] || fail "the cursor ended at $(cursor_position), not 15 1"
  grep -qx bell "$work/tones" 2>/dev/null || fail "no bell with the error screen"
  ! bw_screen | grep -q "Node Monitoring" || fail "the node monitor was drawn"
  expect_terminal_restored
}

make_board
rm "$board/PCB/MAIN/USERNET.DAT"
start_monitor
expect_error_screen 258
[ -z "$(row 5 | tr -d ' ║')" ] || fail "row 5 holds text for code 258: $(row 5)"
[ ! -e "$board/PCB/MAIN/USERNET.DAT" ] || fail "the missing USERNET.DAT was created"
bw_kill

make_board
python3 - "$board/BELLWORT/BELLWORT.CFG" <<'PY'
import sys
path = sys.argv[1]
lines = open(path, "rb").read().split(b"\r\n")
lines[2] = b"Q:\\PCB\\MAIN\\USERNET.DAT"
open(path, "wb").write(b"\r\n".join(lines))
PY
start_monitor
expect_error_screen 271
expect_cells 5 12 "#271 Means A File Is Not Found. Check Your BELLWORT.CFG"
bw_kill

make_board
rm "$board/PCB/MAIN/USERNET.DAT"
mkfifo "$board/PCB/MAIN/USERNET.DAT"
start_monitor
expect_error_screen 261
echo "start errors: ok"
