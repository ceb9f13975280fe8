#!/usr/bin/env bash
# The README's first real board in three commands, typed into a shell on the demo board: a
# BELLWORT.DRV line naming the board's DOSBox configuration, setwell --from-pcboard with a
# node's PCBOARD.DAT (each line it set shown, the sysop's password nowhere), and bellwort
# showing the board. With BELLWORT_COMSPEC=dosbox the same mapping is DOSBox's: CTRL F4's
# PCBPACK, a DOS program, runs in line 12's C:\NODE1.
source "$(dirname "$0")/lib.sh"
bw_init
for tool in python3 dosbox nasm; do
  command -v "$tool" >/dev/null || bw_fail "this test needs $tool (tools/setup.sh installs it)"
done
board=$BW_WORK/srv/pcboard
python3 "$BW_SOURCE/demo/generate.py" --quiet "$board"
python3 "$BW_SOURCE/demo/set_node.py" "$board/PCB/MAIN/USERNET.DAT" 1 --status A \
  --name "FIRST CALLER" --city "NEWTOWN"
nasm -f bin -o "$board/NODE1/PCBPACK.COM" "$BW_SOURCE/tests/fixtures/dos/args.asm" ||
  bw_fail "nasm could not assemble args.asm"
mkdir -p "$BW_WORK/home"

bw_start "$BW_WORK" "export PS1='first$ '; exec bash --norc --noprofile -i" \
  HOME="$BW_WORK/home" SHELL=/bin/sh BELLWORT_COMSPEC=dosbox
bw_wait_text 'first$' || bw_fail "no shell prompt"
say() { bw_type "$1"; bw_keys Enter; }
say 'mkdir ~/bellwort && cd ~/bellwort'

# 1. The drives as DOSBox mounts them.
say "echo 'dosbox $board/dosbox.conf' > BELLWORT.DRV"
# 2. BELLWORT.CFG from node 1's PCBOARD.DAT.
say "setwell --from-pcboard 'C:\\NODE1\\PCBOARD.DAT'; echo \"status \$?\""
bw_wait_text 'status 0' || bw_fail "setwell --from-pcboard failed"
bw_screen_has 'line 12, PCBOARD.DAT directory: C:\NODE3 -> C:\NODE1' ||
  bw_fail "setwell did not show line 12 set"
bw_screen_has 'BELLWORT.CFG made from C:\NODE1\PCBOARD.DAT' || bw_fail "no closing line"
bw_screen_has 'DEMOSYSOP' && bw_fail "the sysop's password is on the screen"
cfg=$BW_WORK/home/bellwort/BELLWORT.CFG
[ "$(sed -n 6p "$cfg")" = 'C:\PCB\MAIN\CALLER'$'\r' ] || bw_fail "line 6 is $(sed -n 6p "$cfg")"
grep -q DEMOSYSOP "$cfg" && bw_fail "the sysop's password is in BELLWORT.CFG"
# 3. The monitor on the board.
bw_keys C-l
say 'bellwort'
bw_wait_text 'FIRST CALLER' || bw_fail "the monitor did not show the board's node 1"

# CTRL F4: PCBPACK in DOSBox, in line 12's directory through the DOSBox line's C:.
bw_keys C-F4
bw_wait_text '[ Available Parameters To Pack MESSAGE Bases ]' || bw_fail "no CTRL F4 screen"
bw_type '/fast'
bw_keys Enter Enter
bw_wait_text 'Press Any Key To Continue' 60 || bw_fail "no after-run prompt after PCBPACK"
printf '/FAST\r\nC:\\NODE1\r\n' | cmp -s - "$board/NODE1/ARGS.TXT" ||
  bw_fail "PCBPACK did not run in C:\\NODE1: $(od -c "$board/NODE1/ARGS.TXT" 2>&1)"
bw_keys x
bw_wait_text 'FIRST CALLER' || bw_fail "the monitor did not come back"
bw_keys Escape
bw_wait_text 'first$' || bw_fail "ESC did not end the monitor"
echo "first board: ok"
