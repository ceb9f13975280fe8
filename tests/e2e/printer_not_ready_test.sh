#!/usr/bin/env bash
# File printers that cannot take a printout, in a real terminal on the demo board: a file in a
# directory that is not there, a directory, and /dev/full. Each printout shows its own printer
# screen (the user printout and the caller log print say the printer is not ready, or the log
# print that the printer failed with error 28 when the file refuses the first bytes), and after
# each the monitor goes on where it was; nothing is written anywhere.
source "$(dirname "$0")/lib.sh"
bw_init

board=$BW_WORK/board
python3 "$BW_SOURCE/demo/generate.py" --quiet "$board"
caller=$(python3 - "$board/PCB/MAIN/USERS" <<'PY'
import sys
print(open(sys.argv[1], "rb").read()[400 * 6:400 * 6 + 25].decode("cp437").rstrip())
PY
)
python3 "$BW_SOURCE/demo/set_node.py" "$board/PCB/MAIN/USERNET.DAT" 1 --status A --active -1 \
  --name "$caller" --city "TUCSON, AZ"
expect_text() { bw_wait_text "$1" || bw_fail "$setting: never shown: $1"; }
mkdir "$BW_WORK/a-directory"

for case in "file:$BW_WORK/gone/printout|Printer Is Either Offline Or Not On." \
  "file:$BW_WORK/a-directory|Printer Is Either Offline Or Not On." \
  "file:/dev/full|Printer Is Either Out Of Paper Or Is Offline.  Error #28"; do
  setting=${case%%|*}
  log_message=${case#*|}
  bw_start "$board/BELLWORT" 'bellwort' \
    BELLWORT_DRIVE_C="$board" BELLWORT_PRINTER="$setting" BELLWORT_SOUND=off
  expect_text "Node Monitoring Utility Program"
  expect_text "$caller"

  bw_keys F10
  expect_text "[ User Statistics ]"
  bw_keys F4
  expect_text "Printer Is Either Offline Or Not On."
  bw_expect_at 1 27 "[ User Printing Routine ]"
  bw_expect_at 3 2 "Printer Is Either Offline Or Not On."
  bw_expect_at 5 25 "[ Press Any Key To Continue ]"
  bw_keys x
  bw_wait_gone "[ User Printing Routine ]" || bw_fail "$setting: the printing box stayed"
  expect_text "[ User Statistics ]"
  bw_keys Escape
  expect_text "Node Monitoring Utility Program"

  bw_keys F2
  expect_text "[ Callers Log Viewer ]"
  bw_keys F2
  expect_text "$log_message"
  bw_expect_at 1 25 "[ Callers Log Print Routine ]"
  bw_expect_at 3 2 "$log_message"
  bw_keys x
  expect_text "[ Callers Log Viewer ]"
  bw_keys Escape
  expect_text "Node Monitoring Utility Program"

  bw_keys Escape
  bw_wait_until 30 bw_pane_ended || bw_fail "$setting: ESC did not end the program"
  bw_kill
done
[ ! -e "$BW_WORK/gone" ] || bw_fail "a directory was made for the printout"
[ -z "$(ls -A "$BW_WORK/a-directory")" ] || bw_fail "something was written in the directory"
echo "file printers that are not ready: ok"
