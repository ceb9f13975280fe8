#!/usr/bin/env bash
# A drive that is not mapped, or mapped in BELLWORT.DRV to a directory that is missing, still
# gives the result error screen, and once the terminal is restored standard error names the
# drive and how to map it.
source "$(dirname "$0")/monitor_tmux.sh"

expect_advice() {  # expect_advice CODE LINE
  wait_for "[ Bellwort Error ]"
  wait_for_exit >/dev/null
  expect_cells 3 32 " Error Code # $1"
  expect_terminal_restored
  [ "$(cat "$work/monitor.err")" = "$2" ] || fail "stderr is not: $2"
}

make_board
sed -i 's/^C:\\PCB\\MAIN\\USERNET/Q:\\PCB\\MAIN\\USERNET/' "$board/BELLWORT/BELLWORT.CFG"
start_monitor
expect_advice 271 'bellwort: drive Q: is not mapped (set BELLWORT_DRIVE_Q or add "Q: DIR" to BELLWORT.DRV)'
bw_kill

make_board
sed -i 's/^C:/D:/' "$board/BELLWORT/BELLWORT.CFG"
printf '# the board\nD: %s/gone\n' "$board" >"$board/BELLWORT/BELLWORT.DRV"
start_monitor
expect_advice 259 "bellwort: drive D: is mapped to $board/gone, which is not a directory (check line 2 of BELLWORT.DRV)"
bw_kill

# A directory name holding escape bytes reaches standard error escaped, never as a title.
make_board
sed -i 's/^C:/D:/' "$board/BELLWORT/BELLWORT.CFG"
printf '# the board\nD: %s/no\033]0;PWN\007where\n' "$board" >"$board/BELLWORT/BELLWORT.DRV"
start_monitor
expect_advice 259 "bellwort: drive D: is mapped to $board/no\\x1b]0;PWN\\x07where, which is not a directory (check line 2 of BELLWORT.DRV)"
echo "drive advice: ok"
