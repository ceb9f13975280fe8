#!/usr/bin/env bash
# The node monitor on a 250-node PCBoard 15.x node status file (header, bit maps, 189-byte
# records), in one run of the real program: 15.x status texts and caller texts, nodes whose
# up bit is clear, the selected node's operation on the status line, END reaching node 250,
# a paging alert and a caller alert with their notes, and ESC ending with status 0.
source "$(dirname "$0")/monitor_tmux.sh"

make_board --format 15 --nodes 250
usernet=$board/PCB/MAIN/USERNET.DAT
[ "$(stat -c %s "$usernet")" = 47320 ] || fail "the board is not a 250-node 15.x file"
set_node 1 --status "" --active -1 --name "" --city "" --operation "" --message ""
set_node 3 --status D --active -1 --name "ELMER FUDDLESTON" --city "PEORIA, IL" \
  --operation "Door: TW2002"
set_node 4 --status "" --active -1 --name "" --city ""
set_node 5 --status N --active -1 --name "" --city ""
set_node 6 --status A --active "" --name "" --city ""
set_node 7 --status T --active -1 --name "HELEN PAGEWORTH" --city "TAMPA, FL" \
  --operation "Sending PKZ204G.EXE" --message "Mail run at 3 am"
# The last nodes: 249's up bit clear (bit 0 of the map's last byte), 250 with a caller.
set_node 249 --status U --active "" --name "GONE AWAY" --city "NOWHERE"
set_node 250 --status R --active -1 --name "LAST CALLER" --city "OMAHA, NE"
watched=$(grep -v '^\.' "$board/BELLWORT.CAL" | head -n 1 | tr -d '\r')
[ -n "$watched" ] || fail "the demo board has no watched caller"

start_monitor
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
wait_for_row 5 "ELMER FUDDLESTON"
expect_cells 2 4 "#   Status                    User                           Reads:"
expect_cells 3 2 "  1   No caller online          "
expect_cells 5 2 "  3   Out to DOS - in a Door    "
expect_cells 5 33 " ELMER FUDDLESTON (PEORIA, IL) "
expect_cells 6 2 "  4   No caller online"
expect_cells 7 2 "  5   Running Event"
expect_cells 8 2 "  6   (Inactive Node)"
expect_cells 9 2 "  7   Transferring a File "
expect_cells 9 33 " HELEN PAGEWORTH (TAMPA, FL) "
expect_cells 21 33 "[ Esc to End ]"
expect_cells 23 31 "[ Status Window ]"
# The scroll bar: 250 nodes do not fit.
[ "$(bw_text_at 2 80 1)" = "▓" ] || fail "no scroll bar thumb on row 2"

selected() { [ "$(bw_sgr_at "$1" 2 78)" = "30;47" ]; }
# The selected node's operation and broadcast stand on the status line.
bw_keys Down Down
bw_wait_until 30 selected 5 || fail "DOWN DOWN did not select node 3"
wait_for_row 24 "Door: TW2002"
bw_keys Down Down Down Down
bw_wait_until 30 selected 9 || fail "node 7 was not selected"
wait_for_row 24 "Sending PKZ204G.EXE  Broadcast: Mail run at 3 am"
bw_keys Up
status_line_blank() { ! row_has 24 "Sending"; }
bw_wait_until 30 status_line_blank || fail "node 6's status line kept node 7's operation"

# END: node 250 on the last line, node 249 not running.
bw_keys End
bw_wait_until 30 selected 20 || fail "END did not select the last line"
expect_cells 20 2 "250   Recycle BBS "
expect_cells 20 33 " LAST CALLER (OMAHA, NE) "
expect_cells 19 2 "249   (Inactive Node) "
expect_cells 19 33 " GONE AWAY (NOWHERE) "
[ "$(bw_text_at 20 80 1)" = "▓" ] || fail "the thumb is not on the last cell at node 250"
bw_keys Home
bw_wait_until 30 selected 3 || fail "HOME did not select node 1"

# Node 7 pages the sysop: its message on the status line and three rising notes.
set_node 7 --status P
wait_for_row 24 "HELEN PAGEWORTH is Paging Sysop on node: 7"
bw_wait_until 30 tone_count_at_least 3 || fail "the paging notes were not played"
[ "$(tone_lines)" = $'1000 5\n1300 5\n1600 5' ] || fail "paging notes: $(tone_lines | tr '\n' ,)"
wait_for_row 9 " Paging the Sysop"
bw_wait_until 30 selected 9 || fail "node 7 was not selected by its page"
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
expect_cells 11 2 "  9   Logging Into System"

bw_keys Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "ESC ended the monitor with status $status"
expect_terminal_restored
echo "15.x node list: ok"
