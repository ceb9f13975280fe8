#!/usr/bin/env bash
# PCBoard's utilities run by DOS itself: the real bellwort with BELLWORT_COMSPEC=dosbox and no
# display, on tiny DOS programs assembled from tests/fixtures/dos. CTRL F4 hands PCBPACK (a
# program that writes its command tail and current directory to ARGS.TXT) the typed
# parameters exactly, in line 12's directory; CTRL F7's PCBNUM (one that prints a line) shows
# its DOS output above the after-run prompt, and is found in line 13's directory, where the
# monitor is back; a menu command runs there too; a utility that never ends is ended by
# Ctrl+C, and is sent SIGTERM when the monitor itself is ended.
source "$(dirname "$0")/monitor_tmux.sh"

for tool in dosbox nasm; do
  command -v "$tool" >/dev/null || fail "this test needs $tool (tools/setup.sh installs it)"
done
fixtures=$BW_SOURCE/tests/fixtures/dos
make_board
assemble() { nasm -f bin -o "$2" "$fixtures/$1.asm" || fail "nasm could not assemble $1.asm"; }
assemble args "$board/NODE3/PCBPACK.COM"
assemble hello "$board/BELLWORT/PCBNUM.COM"
assemble args "$board/BELLWORT/ARGS.COM"
# F8's first key runs "ARGS MENU" in the monitor's own directory; its second prints a line.
python3 - "$board/BELLWORT.DEF" <<'PY'
import sys
lines = (["DOS Menu", "Tail and directory", "ARGS MENU", "Print a line", "PCBNUM"] +
         ["Not Defined", ""] * 18)
open(sys.argv[1], "wb").write("".join(line + "\r\n" for line in lines).encode("cp437"))
PY

mkdir -p "$work/home"
monitor_settings=("HOME=$work/home")
MONITOR_COMSPEC=dosbox start_monitor
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

# CTRL F4: the tail as typed, in line 12's directory.
bw_keys C-F4
wait_for_row 1 "[ Available Parameters To Pack MESSAGE Bases ]"
bw_type '/area:1;3-5'
bw_keys Enter
bw_type '/keep'
bw_keys Enter
wait_for_row 21 "Press Any Key To Continue"
[ -f "$board/NODE3/ARGS.TXT" ] || fail "PCBPACK did not run in C:\\NODE3"
printf '/AREA:1;3-5 /KEEP\r\nC:\\NODE3\r\n' | cmp -s - "$board/NODE3/ARGS.TXT" ||
  fail "PCBPACK wrote: $(od -c "$board/NODE3/ARGS.TXT")"
bw_keys x
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

# CTRL F7: PCBNUM is found in line 13's directory and its output stands above the prompt.
bw_keys C-F7
wait_for_row 21 "Press Any Key To Continue"
bw_screen | grep -qF "PACKED 12 CONFERENCES" || fail "PCBNUM's output is not on the screen"
bw_keys x
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

# F8, F1: the menu command runs in the monitor's directory as well.
bw_keys F8
wait_for "Tail and directory"
bw_keys F1
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
bw_wait_until 30 test -f "$board/BELLWORT/ARGS.TXT" || fail "the menu command did not run"
printf 'MENU\r\nC:\\BELLWORT\r\n' | cmp -s - "$board/BELLWORT/ARGS.TXT" ||
  fail "the menu command wrote: $(od -c "$board/BELLWORT/ARGS.TXT")"
[ -z "$(ls -A "$work/home")" ] || fail "DOSBox wrote into the home directory: $(ls -A "$work/home")"

# F8, F2: a menu command's DOS output is held on the screen until a key, as the menu itself
# asks for none.
bw_keys F8
wait_for "Print a line"
bw_keys F2
wait_for "[ Press Any Key To Return To Bellwort ]"
bw_screen | grep -qF "PACKED 12 CONFERENCES" || fail "the menu command's output is not on the screen"
bw_keys x
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

# A utility that never ends: Ctrl+C ends DOSBox and the after-run prompt comes; ending the
# monitor ends DOSBox too.
assemble forever "$board/BELLWORT/PCBNUM.COM"
monitor=$(pgrep -P "$(cat "$work/monitor.pid")" -x bellwort) || fail "no bellwort process"
dosbox_started() { dosbox=$(pgrep -P "$monitor" -x dosbox); }
bw_keys C-F7
bw_wait_until 30 dosbox_started || fail "DOSBox did not start"
sleep 2
bw_keys C-c
wait_for_row 21 "Press Any Key To Continue"
bw_keys x
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
bw_keys C-F7
bw_wait_until 30 dosbox_started || fail "DOSBox did not start"
# A utility that hangs has been running a while; a SIGTERM in DOSBox's first moments, while
# it sets itself up, can be lost by DOSBox.
sleep 2
kill -TERM "$monitor"
# Gone, or ended and waiting for a parent to collect it.
dosbox_gone() { ! kill -0 "$dosbox" 2>/dev/null || [ "$(ps -o stat= -p "$dosbox")" = Z ]; }
bw_wait_until 30 dosbox_gone || { kill -KILL "$dosbox"; fail "DOSBox outlived the monitor"; }
status=$(wait_for_exit)
[ "$status" = 143 ] || fail "the monitor ended with status $status"
expect_terminal_restored
echo "dosbox: ok"
