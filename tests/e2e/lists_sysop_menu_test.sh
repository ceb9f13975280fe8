#!/usr/bin/env bash
# The lists and the sysop menu on the demo board, in one run of the real program: F5 lists
# the board's security levels over two pages and prints them, F6 shows its caller search
# list, and F8 opens the sysop menu from the board's BELLWORT.DEF, whose keys run their
# command lines: ALT F1 the COPY built-in that backs up the users file, F5 (defined on disk
# meanwhile) a shell command that writes a file.
source "$(dirname "$0")/monitor_tmux.sh"

make_board
start_monitor
# Outside command lines are still recorded, and now also run by the shell.
cat >"$work/comspec" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$work/commands"
exec /bin/sh -c "\$1"
EOF
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

bw_keys F5
wait_for_row 1 "[ Security Levels ]"
expect_cells 3 10 "Security Level"
expect_cells 3 55 "K-Bytes Allowed"
# The board's PWRD has 21 lines: seventeen on the first page, four on the second.
level() { sed -n "${1}p" "$board/PCB/MAIN/PWRD" | tr -d '\r' | cut -d, -f2; }
expect_cells 5 16 "$(level 1)"
expect_cells 21 16 "$(level 17)"
expect_cells 23 14 "[ Screen Full. ESC To Quit Or Any Key To Continue ]"
bw_keys Space
wait_for_row 23 "[ End Of Security Levels Press. F1 To Print Them Or Any Key To Continue ]"
expect_cells 5 16 "$(level 18)"
expect_cells 8 16 "$(level 21)"
bw_keys F1
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
python3 - "$board/PCB/MAIN/PWRD" >"$work/printout.expected" <<'PY'
import sys
out = [" " * 30 + " Security Levels ", "",
       " " * 9 + "Security Level           Time Allowed         K-Bytes Allowed"]
for line in open(sys.argv[1], "rb").read().decode("cp437").split("\r\n"):
    if line:
        s1, s2, s3 = line.split(",")[1:4]
        out.append(" " * 15 + s1.ljust(23) + s2.ljust(23) + s3)
sys.stdout.write("".join(l + "\r\n" for l in out))
PY
cmp -s "$work/printout.expected" "$work/printer" || fail "the printout differs: $(cat -A "$work/printer")"

bw_keys F6
wait_for_row 1 "[ Caller List ]"
watched=$(sed -n 3p "$board/BELLWORT.CAL" | tr -d '\r')
expect_cells 7 10 "$watched"
expect_cells 17 12 "[ Press F1 To Edit Callers List Or Any Key To Continue ]"
bw_keys x
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

bw_keys F8
wait_for_row 1 "[ Demo Board Sysop Menu ]"
expect_cells 1 27 "[ Demo Board Sysop Menu ]"
expect_cells 3 3 "F1  - List the main board directory"
expect_cells 3 40 "ALT F1  - Back up the users file"
expect_cells 21 40 "ALT F10 - Not Defined"
expect_cells 23 23 "[ Press Esc Or Other Defined Key ]"
bw_keys M-F1
backed_up() { [ -f "$board/PCB/MAIN/USERS.BAK" ]; }
bw_wait_until 30 backed_up || fail "ALT F1 did not copy the users file"
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
cmp -s "$board/PCB/MAIN/USERS" "$board/PCB/MAIN/USERS.BAK" || fail "the copy differs"

# The menu is read each time it opens: a key defined now runs at once.
python3 - "$board/BELLWORT.DEF" "$work/ran.txt" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().decode("cp437").split("\r\n")
lines[9] = "Write a note"  # F5: definition text, then its command line
lines[10] = "pwd > %s; echo menu key F5 >> %s" % (sys.argv[2], sys.argv[2])
open(sys.argv[1], "wb").write("\r\n".join(lines).encode("cp437"))
PY
bw_keys F8
wait_for_row 11 "F5  - Write a note"
bw_keys F5
ran() { [ -s "$work/ran.txt" ] && grep -q "menu key F5" "$work/ran.txt"; }
bw_wait_until 30 ran || fail "F5's command line did not run"
[ "$(head -n 1 "$work/ran.txt")" = "$board/BELLWORT" ] || fail "F5 ran in $(head -n 1 "$work/ran.txt")"
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
[ "$(cat "$work/commands")" = "pwd > $work/ran.txt; echo menu key F5 >> $work/ran.txt" ] ||
  fail "the command lines run were: $(cat "$work/commands")"

bw_keys Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "the monitor ended with status $status"
echo "sysop menu and lists: ok"
