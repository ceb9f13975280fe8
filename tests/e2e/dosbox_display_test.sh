#!/usr/bin/env bash
# PCBoard's utilities in DOSBox on a display (an X server of the test's own, Xvfb): CTRL F7's
# PCBNUM, a batch utility, runs as without a display, its output above the after-run prompt,
# instead of in a window that closes before it can be read; after CTRL F8's PCBFILER, which
# has DOSBox's window, the terminal asks for the key the monitor waits for instead of staying
# blank.
source "$(dirname "$0")/monitor_tmux.sh"

for tool in dosbox nasm Xvfb; do
  command -v "$tool" >/dev/null || fail "this test needs $tool (tools/setup.sh installs it)"
done
fixtures=$BW_SOURCE/tests/fixtures/dos
make_board
nasm -f bin -o "$board/BELLWORT/PCBNUM.COM" "$fixtures/hello.asm" || fail "nasm: hello.asm"
nasm -f bin -o "$board/NODE3/PCBFILER.COM" "$fixtures/args.asm" || fail "nasm: args.asm"

# The X server picks a free display and names it on the descriptor given.
Xvfb -displayfd 3 -screen 0 800x600x16 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
stop_xvfb() { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; bw_cleanup; }
trap stop_xvfb EXIT
bw_wait_until 30 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(head -n 1 "$work/display")

mkdir -p "$work/home"
monitor_settings=("HOME=$work/home" "DISPLAY=$display")
MONITOR_COMSPEC=dosbox start_monitor
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

bw_keys C-F7
wait_for_row 21 "Press Any Key To Continue" 60
bw_screen | grep -qF "PACKED 12 CONFERENCES" || fail "PCBNUM's output is not above the prompt"
bw_keys x
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"

bw_keys C-F8
wait_for_row 21 "Press Any Key To Continue" 60
[ -f "$board/NODE3/ARGS.TXT" ] || fail "PCBFILER did not run in DOSBox's window"
bw_keys x
wait_for "[ Bellwort v4.0 Node Monitoring Utility Program ]"
bw_keys Escape
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "the monitor ended with status $status"
echo "dosbox display: ok"
