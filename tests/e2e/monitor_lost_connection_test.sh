#!/usr/bin/env bash
# The board's directory disappears while the node monitor runs (a file server gone): the
# lost-connection screen, the program ends with the cursor under it and the terminal as it
# was before the program started, and exit status 4. A node status file emptied under the
# monitor ends it with a cleared screen, no message and status 0; so does one moved away,
# which reads as empty and is not made again on the board.
source "$(dirname "$0")/monitor_tmux.sh"

make_board
start_monitor
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
wait_for "[ Status Window ]"
rm -rf "$board"
wait_for "Bellwort can no longer access the USERNET.DAT"
expect_cells 3 16 " Bellwort can no longer access the USERNET.DAT "
expect_cells 5 14 " You have most likely lost connection to the server "
status=$(wait_for_exit)
[ "$status" = 4 ] || fail "the lost connection ended with status $status, not 4"
[ "$(cursor_position)" = "7 1" ] || fail "the cursor ended at $(cursor_position), not 7 1"
for n in 1 2 4 6 7 8 20 25; do
  [ -z "$(row "$n" | tr -d ' ')" ] || fail "row $n is not blank: $(row "$n")"
done
expect_terminal_restored
bw_kill

make_board
start_monitor
wait_for "[ Status Window ]"
: >"$board/PCB/MAIN/USERNET.DAT"
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "the empty USERNET.DAT ended with status $status, not 0"
! bw_screen | grep -q '[^ ]' || fail "the screen was not cleared for an empty USERNET.DAT"
expect_terminal_restored
bw_kill

make_board
start_monitor
wait_for "[ Status Window ]"
mv "$board/PCB/MAIN/USERNET.DAT" "$board/PCB/MAIN/USERNET.OLD"
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "the moved USERNET.DAT ended with status $status, not 0"
! bw_screen | grep -q '[^ ]' || fail "the screen was not cleared for a moved USERNET.DAT"
[ ! -e "$board/PCB/MAIN/USERNET.DAT" ] || fail "a USERNET.DAT was made on the board"
expect_terminal_restored
echo "lost connection: ok"
