# shellcheck shell=bash
# Sourced by the monitor's tmux tests, on top of lib.sh: a generated demo board, node records
# rewritten in place, and a run of the real bellwort on it whose tones, outside command lines,
# exit status and terminal modes are recorded. Every wait polls with a timeout.

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bw_init

demo=$BW_SOURCE/demo
work=$BW_WORK
board=$work/board

[ -x "$BW_BIN/bellwort" ] || { echo "FAIL: no bellwort in $BW_BIN" >&2; exit 1; }

fail() {
  [ -s "$work/monitor.err" ] && { echo "--- stderr of bellwort:" >&2; cat "$work/monitor.err" >&2; }
  bw_fail "$@"
}

row() { bw_row "$1"; }
row_has() { bw_row "$1" | grep -qF -- "$2"; }
wait_for() { bw_wait_text "$1" "${2:-30}" || fail "\"$1\" did not appear"; }
wait_for_row() { bw_wait_until "${3:-30}" row_has "$1" "$2" || fail "\"$2\" did not appear on row $1"; }

expect_cells() {  # expect_cells ROW COLUMN TEXT: the cells hold exactly TEXT
  local got
  got=$(bw_text_at "$1" "$2" "${#3}")
  [ "$got" = "$3" ] || fail "row $1 column $2: expected \"$3\", got \"$got\""
}

# A fresh demo board in $board; generator options pass through.
make_board() {
  rm -rf "$board"
  python3 "$demo/generate.py" --quiet "$@" "$board"
}

set_node() {  # set_node NODE [--status S] [--active A] [--name N] [--city C]
  python3 "$demo/set_node.py" "$board/PCB/MAIN/USERNET.DAT" "$@"
}

# Starts bellwort in the board's BELLWORT.CFG directory with only drive C: mapped (to the
# board), tones logged to $work/tones and outside command lines to $work/commands. A wrapper
# records the tty modes before and after and the exit status, and then keeps the pane.
# NAME=VALUE settings in the array monitor_settings are added to the environment;
# MONITOR_COMSPEC replaces the recording command processor and MONITOR_PATH goes first on
# PATH.
monitor_settings=()
start_monitor() {
  cat >"$work/comspec" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/commands"
EOF
  cat >"$work/run" <<EOF
#!/usr/bin/env bash
unset \$(compgen -v BELLWORT_) DISPLAY WAYLAND_DISPLAY
export BELLWORT_DRIVE_C="$board" BELLWORT_SOUND="file:$work/tones"
export BELLWORT_COMSPEC="${MONITOR_COMSPEC-$work/comspec}" BELLWORT_PRINTER="file:$work/printer"
export PATH="${MONITOR_PATH:+$MONITOR_PATH:}\$PATH"
$(for setting in ${monitor_settings[@]+"${monitor_settings[@]}"}; do printf 'export %q\n' "$setting"; done)
echo \$\$ >"$work/monitor.pid"
stty -g >"$work/stty.before"
"$BW_BIN/bellwort" "\$@" 2>"$work/monitor.err"
echo \$? >"$work/status.tmp"
stty -g >"$work/stty.after"
mv "$work/status.tmp" "$work/status"
exec sleep 600
EOF
  chmod +x "$work/comspec" "$work/run"
  rm -f "$work/status" "$work/tones" "$work/commands"
  bw_start "$board/BELLWORT" "$work/run $*"
}

monitor_ended() { [ -f "$work/status" ]; }

# Waits for the monitor to end and prints its exit status.
wait_for_exit() {
  bw_wait_until "${1:-30}" monitor_ended || fail "the monitor did not end"
  cat "$work/status"
}

# After the monitor ended: the tty modes are those it found, the cursor is visible, auto-wrap
# is on again and no alternate screen is in use.
expect_terminal_restored() {
  cmp -s "$work/stty.before" "$work/stty.after" || fail "the tty modes were not restored"
  local flags
  flags=$(bw_format '#{cursor_flag} #{wrap_flag} #{alternate_on}')
  [ "$flags" = "1 1 0" ] || fail "cursor/wrap/alternate flags are \"$flags\", not \"1 1 0\""
}

# The cursor's row and column, from 1.
cursor_position() { bw_format '#{cursor_y} #{cursor_x}' | awk '{print $1 + 1, $2 + 1}'; }

# The monitor reads keys in raw mode; an outside command runs with the tty in its normal modes.
tty_raw() { stty -F "$(bw_format '#{pane_tty}')" -a | grep -qw -- '-icanon'; }

tone_lines() { [ -f "$work/tones" ] && grep -v '^bell$' "$work/tones" || true; }
tone_count_at_least() { (($(tone_lines | wc -l) >= $1)); }
