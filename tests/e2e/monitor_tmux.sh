# Sourced by the monitor's tmux tests: a private tmux server with one 80 x 25 pane that runs
# the real bellwort on a generated demo board, and helpers that wait for text with a
# timeout, read rows and columns of the pane, send keys and read what the program left.
# Every wait polls; none relies on a fixed pause.

set -euo pipefail
export LC_ALL=C.UTF-8

source_dir=${BELLWORT_SOURCE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
bin_dir=${BELLWORT_BIN:-$source_dir/build/release}
demo=$source_dir/demo
work=$(mktemp -d)
board=$work/board
socket=$work/tmux.sock
pane=monitor

cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 0; }
[ -x "$bin_dir/bellwort" ] || { echo "FAIL: no bellwort in $bin_dir" >&2; exit 1; }

tm() { tmux -S "$socket" "$@"; }

# The whole pane as text, one line per row.
screen() { tm capture-pane -p -t "$pane" 2>/dev/null || true; }

# Row n (from 1) of the pane.
row() { screen | sed -n "${1}p"; }

# length characters of row n from column c (both from 1).
cells() {
  local line
  line=$(row "$1")
  printf '%s' "${line:$(($2 - 1)):$3}"
}

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  screen | sed 's/^/|/' >&2
  [ -s "$work/monitor.err" ] && { echo "---- stderr ----" >&2; cat "$work/monitor.err" >&2; }
  exit 1
}

# Polls a command every 0.1 s for up to timeout seconds.
wait_until() {
  local timeout=$1
  shift
  local deadline=$((SECONDS + timeout))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

screen_has() { screen | grep -qF -- "$1"; }
row_has() { row "$1" | grep -qF -- "$2"; }

wait_for() {  # wait_for TEXT [timeout]
  wait_until "${2:-10}" screen_has "$1" || fail "\"$1\" did not appear"
}

wait_for_row() {  # wait_for_row ROW TEXT [timeout]
  wait_until "${3:-10}" row_has "$1" "$2" || fail "\"$2\" did not appear on row $1"
}

expect_cells() {  # expect_cells ROW COLUMN TEXT
  local got
  got=$(cells "$1" "$2" "${#3}")
  [ "$got" = "$3" ] || fail "row $1 column $2: expected \"$3\", got \"$got\""
}

keys() { tm send-keys -t "$pane" "$@"; }

# A fresh demo board in $board; generator options pass through.
make_board() {
  rm -rf "$board"
  python3 "$demo/generate.py" --quiet "$@" "$board"
}

set_node() {  # set_node NODE [--status S] [--active A] [--name N] [--city C]
  python3 "$demo/set_node.py" "$board/PCB/MAIN/USERNET.DAT" "$@"
}

# Starts bellwort in the board's BELLWORT.CFG directory with drive C: mapped to the board,
# tones logged to $work/tones and outside commands to $work/commands. The pane runs a
# wrapper that records the terminal modes before and after, and the exit status.
start_monitor() {
  cat >"$work/comspec" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$work/commands"
EOF
  chmod +x "$work/comspec"
  cat >"$work/run" <<EOF
#!/usr/bin/env bash
cd "$board/BELLWORT"
stty -g >"$work/stty.before"
env -i HOME="$work" PATH="/usr/bin:/bin" TERM="\$TERM" LC_ALL=C.UTF-8 \
  BELLWORT_DRIVE_C="$board" BELLWORT_SOUND="file:$work/tones" \
  BELLWORT_COMSPEC="$work/comspec" BELLWORT_PRINTER="file:$work/printer" \
  ${MONITOR_ENV:-} "$bin_dir/bellwort" "\$@" 2>"$work/monitor.err"
echo \$? >"$work/status.tmp"
stty -g >"$work/stty.after"
mv "$work/status.tmp" "$work/status"
exec sleep 600
EOF
  chmod +x "$work/run"
  rm -f "$work/status" "$work/tones" "$work/commands"
  tm -f /dev/null new-session -d -x 80 -y 25 -s "$pane" "$work/run $*" \; \
    set-option -g status off \; set-option -g remain-on-exit on
}

monitor_ended() { [ -f "$work/status" ]; }

# Waits for the monitor to end and prints its exit status.
wait_for_exit() {
  wait_until "${1:-10}" monitor_ended || fail "the monitor did not end"
  cat "$work/status"
}

# After the monitor ended: the terminal modes are those it found, the cursor is visible,
# auto-wrap is on again and no alternate screen is left in use.
expect_terminal_restored() {
  cmp -s "$work/stty.before" "$work/stty.after" || fail "the tty modes were not restored"
  local flags
  flags=$(tm display-message -p -t "$pane" '#{cursor_flag} #{wrap_flag} #{alternate_on}')
  [ "$flags" = "1 1 0" ] || fail "cursor/wrap/alternate flags are \"$flags\", not \"1 1 0\""
}

# The cursor's row and column (from 1), as "row column".
cursor_position() {
  tm display-message -p -t "$pane" '#{cursor_y} #{cursor_x}' | awk '{print $1 + 1, $2 + 1}'
}

tone_lines() { [ -f "$work/tones" ] && grep -v '^bell$' "$work/tones" || true; }
tone_count_at_least() { (($(tone_lines | wc -l) >= $1)); }
