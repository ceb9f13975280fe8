#!/usr/bin/env bash
# The node monitor on a live board, in one run of the real program: the node list and its
# frame, a record changed on disk shown by the next read, a paging alert (three notes and its
# status line) and a caller alert for a watched caller, ENTER running "NODE n n" for the
# selected node, and ESC leaving a cleared screen and the terminal as it was.
source "$(dirname "$0")/monitor_tmux.sh"

make_board
set_node 3 --status A --active -1 --name "ELMER FUDDLESTON" --city "PEORIA, IL"
set_node 4 --status "" --active -1 --name "" --city ""
set_node 5 --status A --active "" --name "" --city ""
set_node 6 --status 12 --active -1 --name "OTTO KLEMPERLY" --city "ALBANY, NY"
set_node 7 --status T --active -1 --name "HELEN PAGEWORTH" --city "TAMPA, FL"
watched=$(grep -v '^\.' "$board/BELLWORT.CAL" | head -n 1 | tr -d '\r')
[ -n "$watched" ] || fail "the demo board has no watched caller"

start_monitor
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
wait_for_row 5 "ELMER FUDDLESTON"
expect_cells 1 15 "[ Bellwort v4.0 Node Monitoring Utility Program ]"
expect_cells 2 4 "#   Status                    User                           Reads:"
expect_cells 5 2 "  3   Available for Chat        "
expect_cells 5 33 " ELMER FUDDLESTON (PEORIA, IL) "
expect_cells 6 2 "  4   No caller online"
expect_cells 7 2 "  5   (Inactive Node)"
expect_cells 8 2 "  6   Chatting with Node 12"
expect_cells 9 33 " HELEN PAGEWORTH (TAMPA, FL)"
expect_cells 20 2 " 18  "
expect_cells 21 33 "[ Esc to End ]"
expect_cells 23 31 "[ Status Window ]"

# The reads counter (row 2 from column 71) shows from the second read on.
reads_in() {  # the counter in a screen's text
  local line
  line=$(sed -n 2p <<<"$1")
  line=${line:70:9}
  printf '%s' "${line//[^0-9]/}"
}
counter_shown() { [ -n "$(reads_in "$(bw_screen)")" ]; }
bw_wait_until 30 counter_shown || fail "the reads counter never showed"
before=$(reads_in "$(bw_screen)")
set_node 3 --status T --name "ZELDA QUIMBY" --city "OMAHA, NE"
change_shown() {
  local now
  now=$(bw_screen)
  sed -n 5p <<<"$now" | grep -qF " ZELDA QUIMBY (OMAHA, NE)" || return 1
  after=$(reads_in "$now")
}
bw_wait_until 30 change_shown || fail "node 3's new caller never showed"
((after <= before + 2)) || fail "the change took reads $before to $after to show"
expect_cells 5 7 " Transferring a File"

# Node 7 pages the sysop: its message on the status line and three rising notes.
set_node 7 --status P
wait_for_row 24 "HELEN PAGEWORTH is Paging Sysop on node: 7"
expect_cells 24 2 " HELEN PAGEWORTH is Paging Sysop on node: 7 "
bw_wait_until 30 tone_count_at_least 3 || fail "the paging notes were not played"
[ "$(tone_lines)" = $'1000 5\n1300 5\n1600 5' ] || fail "paging notes: $(tone_lines | tr '\n' ,)"
wait_for_row 9 " Paging the Sysop"
# The alert selects the paging node: its line in black on light grey.
selected() { [ "$(bw_sgr_at "$1" 2 78)" = "30;47" ]; }
bw_wait_until 30 selected 9 || fail "node 7 was not selected: $(bw_sgr_at 9 2 78)"
! selected 3 || fail "node 1 is still selected"
set_node 7 --status A
page_gone() { ! row_has 24 "Paging Sysop"; }
bw_wait_until 30 page_gone || fail "the paging message stayed after the page ended"

# A caller from the search list logs on at node 9: six notes, the message, a key to go on.
set_node 9 --status O --active -1 --name "$watched" --city "SPOKANE, WA"
wait_for_row 24 "$watched Found on Node: 9  Press Any Key To Continue"
bw_wait_until 30 tone_count_at_least 9 || fail "the caller alert notes were not played"
[ "$(tone_lines | tail -n 6)" = $'500 4\n600 4\n700 4\n700 4\n600 4\n500 4' ] ||
  fail "caller alert notes: $(tone_lines | tr '\n' ,)"
bw_keys x
found_gone() { ! row_has 24 "Found on Node"; }
bw_wait_until 30 found_gone || fail "the caller alert stayed after a key"
bw_wait_until 30 selected 11 || fail "node 9 was not selected after the caller alert"

# ENTER runs the network monitor for the selected node (the watched caller's), and the node
# monitor comes back on the same node; DOWN then ENTER runs it for the next one.
commands_logged() { [ -f "$work/commands" ] && [ "$(wc -l <"$work/commands")" -ge "$1" ]; }
bw_keys Enter
bw_wait_until 30 commands_logged 1 || fail "ENTER ran no command"
bw_wait_until 30 tty_raw || fail "the monitor did not take the terminal back"
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
bw_wait_until 30 selected 11 || fail "node 9 was not selected again after the command"
bw_keys Down Enter
bw_wait_until 30 commands_logged 2 || fail "the second ENTER ran no command"
[ "$(cat "$work/commands")" = $'NODE 9 9\nNODE 10 10' ] ||
  fail "command lines: $(tr '\n' , <"$work/commands")"
bw_wait_until 30 tty_raw || fail "the monitor did not take the terminal back"
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

bw_keys Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "ESC ended the monitor with status $status"
! bw_screen | grep -q '[^ ]' || fail "the screen was not cleared at the end"
expect_terminal_restored
echo "node list: ok"
