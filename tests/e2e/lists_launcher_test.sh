#!/usr/bin/env bash
# PCBoard's utilities and the configuration editor started from the node monitor of the real
# program: a command processor of the sysop's own gets CTRL F4's line exactly as built, typed
# parameters unquoted; the default shell, written out as BELLWORT_COMSPEC="/bin/sh -c", finds
# PCBPACK (a stand-in named in lower case) on PATH and hands it the typed parameters as its
# arguments and nothing else; CTRL F8 runs PCBFILER (a stand-in) in the board's NODE3
# directory and leaves its screen up until a key; and CTRL F3 runs the real setwell, whose
# changed line 3 (another node status file) is in force when it returns.
source "$(dirname "$0")/monitor_tmux.sh"

make_board
mkdir -p "$work/bin"
cat >"$work/bin/pcbpack" <<EOF
#!/bin/sh
pwd >"$work/pack.dir"
for word in "\$@"; do printf '%s\n' "\$word"; done >"$work/pack.args"
echo "PCBPACK STAND-IN: DONE"
EOF
cat >"$work/bin/PCBFILER" <<EOF
#!/bin/sh
pwd >"$work/filer.dir"
echo "PCBFILER STAND-IN: FILES CHECKED"
EOF
chmod +x "$work/bin/pcbpack" "$work/bin/PCBFILER"
node_monitor_shown() { bw_screen | grep -qF "Node Monitoring Utility"; }

# A command processor of the sysop's own (it records the line) gets the line as built.
start_monitor
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
bw_keys C-F4
wait_for_row 1 "[ Available Parameters To Pack MESSAGE Bases ]"
bw_type '/area:1;3-5'
bw_keys Enter
bw_type '/keep'
bw_keys Enter
wait_for_row 21 "Press Any Key To Continue"
[ "$(cat "$work/commands")" = "PCBPACK /AREA:1;3-5 /KEEP" ] ||
  fail "the command processor got: $(cat "$work/commands")"
bw_keys x
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
bw_keys Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "the monitor ended with status $status"
bw_kill

# The default shell, written out.
MONITOR_COMSPEC="/bin/sh -c" MONITOR_PATH="$work/bin" start_monitor
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

# CTRL F4: the typed parameters reach PCBPACK as its arguments, a ";" and a ">" too.
bw_keys C-F4
wait_for_row 1 "[ Available Parameters To Pack MESSAGE Bases ]"
expect_cells 17 33 "[ Parameters ]"
expect_cells 19 3 "LINE 1:"
bw_type '/area:1;3-5 /fast'
bw_keys Enter
bw_type '>gotcha'
bw_keys Enter
wait_for "PCBPACK STAND-IN: DONE"
wait_for_row 21 "Press Any Key To Continue"
expect_cells 21 27 "Press Any Key To Continue"
bw_screen | grep -qF "PCBPACK STAND-IN: DONE" || fail "the prompt did not leave the utility's screen"
printf '/AREA:1;3-5\n/FAST\n>GOTCHA\n' | cmp -s - "$work/pack.args" ||
  fail "PCBPACK got the arguments: $(cat "$work/pack.args")"
[ "$(cat "$work/pack.dir")" = "$board/NODE3" ] || fail "PCBPACK ran in $(cat "$work/pack.dir")"
if ls "$board/NODE3" | grep -qi gotcha; then fail "a typed parameter redirected the output"; fi
bw_keys x
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

# CTRL F8: the utility's screen stays until a key.
bw_keys C-F8
wait_for "PCBFILER STAND-IN: FILES CHECKED"
[ "$(cat "$work/filer.dir")" = "$board/NODE3" ] || fail "PCBFILER ran in $(cat "$work/filer.dir")"
if bw_wait_until 1 node_monitor_shown; then fail "the node monitor came back without a key"; fi
bw_screen | grep -qF "PCBFILER STAND-IN: FILES CHECKED" || fail "the utility's screen went"
bw_keys x
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

# CTRL F3: a second node status file whose node 1 has a caller of its own, set in setwell.
cp "$board/PCB/MAIN/USERNET.DAT" "$board/PCB/MAIN/USERNET2.DAT"
python3 "$demo/set_node.py" "$board/PCB/MAIN/USERNET2.DAT" 1 --status A --active -1 \
  --name "ROSALIND QUIRKE" --city "BANGOR, ME"
bw_keys C-F3
wait_for "[ Bellwort v1.1 Configuration Editor ]"
bw_keys F3
bw_type 'C:\PCB\MAIN\USERNET2.DAT'
bw_keys Enter
wait_for_row 7 "USERNET2.DAT"
bw_keys Escape
wait_for "[ Closing Routine ]"
bw_type y
bw_keys Enter
wait_for_row 3 "ROSALIND QUIRKE"
[ "$(sed -n 3p "$board/BELLWORT/BELLWORT.CFG" | tr -d '\r')" = 'C:\PCB\MAIN\USERNET2.DAT' ] ||
  fail "setwell did not save line 3"

bw_keys Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "the monitor ended with status $status"
echo "launcher: ok"
