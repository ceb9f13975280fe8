#!/usr/bin/env bash
# The real bellwort with a recorder script as its alert command: a page on node 6 runs it
# with "page 6 NAME CITY" when the paging notes sound, a watched caller with "caller N NAME
# CITY", F4's switch keeps a page quiet, and the board's directory taken away runs it with
# "lost" before the monitor ends. Its input is /dev/null and its output goes to the log,
# never to the screen.
source "$(dirname "$0")/monitor_tmux.sh"

cat >"$work/recorder" <<RECORDER
#!/bin/sh
# One line per start: the arguments, each in brackets, then what standard input held.
line=
for a in "\$@"; do line="\$line[\$a]"; done
input=\$(cat)
echo "\$line<\$input>" >>"$work/alerts"
echo "said by the recorder"
RECORDER
chmod +x "$work/recorder"
log=$work/state/bellwort/alert-command.log
alert_lines() { if [ -f "$work/alerts" ]; then cat "$work/alerts"; fi; }
alerts_at_least() { (($(alert_lines | wc -l) >= $1)); }

make_board
watched=$(grep -v '^\.' "$board/BELLWORT.CAL" | head -n 1 | tr -d '\r')
[ -n "$watched" ] || fail "the demo board has no watched caller"
monitor_settings=("BELLWORT_ALERT_COMMAND=$work/recorder" "XDG_STATE_HOME=$work/state")
start_monitor
wait_for "[ Status Window ]"

set_node 6 --status P --active -1 --name "JANE DOE" --city "PEORIA, IL"
wait_for_row 24 "JANE DOE is Paging Sysop on node: 6"
bw_wait_until 30 alerts_at_least 1 || fail "the page did not run the alert command"
[ "$(alert_lines)" = "[page][6][JANE DOE][PEORIA, IL]<>" ] || fail "page: $(alert_lines)"
bw_wait_until 30 tone_count_at_least 3 || fail "the paging notes were not played"
sleep 5  # two more reads while the page stands: no second start
[ "$(alert_lines | wc -l)" = 1 ] || fail "the page ran it more than once: $(alert_lines)"
set_node 6 --status A

set_node 9 --status O --active -1 --name "$watched" --city "SPOKANE, WA"
wait_for_row 24 "$watched Found on Node: 9  Press Any Key To Continue"
bw_wait_until 30 alerts_at_least 2 || fail "the watched caller did not run the alert command"
[ "$(alert_lines | tail -n 1)" = "[caller][9][$watched][SPOKANE, WA]<>" ] ||
  fail "caller: $(alert_lines | tail -n 1)"
bw_keys x
bw_wait_until 30 bw_screen_lacks "Found on Node" || fail "the caller alert stayed after a key"

# F4 turns the alerts off: a page now runs nothing.
bw_keys F4
wait_for_row 24 "Alert is now off"
bw_keys x
wait_for "[ Status Window ]"
set_node 3 --status P --active -1 --name "QUIET PAGER" --city "NOWHERE"
wait_for_row 5 "QUIET PAGER"
sleep 5
[ "$(alert_lines | wc -l)" = 2 ] || fail "a page with the alerts off ran it: $(alert_lines)"

bw_screen_lacks "said by the recorder" || fail "the alert command's output reached the screen"
rm -rf "$board/PCB"
wait_for "Bellwort can no longer access the USERNET.DAT"
status=$(wait_for_exit)
[ "$status" = 4 ] || fail "the lost connection ended with status $status"
bw_wait_until 30 alerts_at_least 3 || fail "the lost connection did not run the alert command"
[ "$(alert_lines | tail -n 1)" = "[lost][][][]<>" ] || fail "lost: $(alert_lines | tail -n 1)"
said() { [ "$(grep -c '^said by the recorder$' "$log")" = 3 ]; }
bw_wait_until 30 said || fail "the log: $(cat "$log")"
grep -q " $work/recorder page 6 JANE DOE PEORIA, IL$" "$log" || fail "the log: $(cat "$log")"
bw_screen_lacks "said by the recorder" || fail "the alert command's output reached the screen"
expect_terminal_restored
echo "alert command: ok"
