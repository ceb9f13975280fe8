#!/usr/bin/env bash
# The DOS shell key hands the terminal to a child in the shell's own modes (line editing,
# echo, cursor shown) at the cursor the monitor set, and takes it back raw afterwards.
source "$(dirname "$0")/lib.sh"
bw_init

python3 "$BW_SOURCE/demo/generate.py" --quiet "$BW_WORK/board"
cat >"$BW_WORK/shell.sh" <<SHELL
#!/bin/sh
stty -a >"$BW_WORK/child-stty"
echo CHILD-WAS-HERE
read line
echo "CHILD-GOT:\$line"
# Stays until the test has read the screen, however slowly it runs (at most a minute).
for _ in \$(seq 600); do [ -e "$BW_WORK/child-may-end" ] && break; sleep 0.1; done
SHELL
chmod +x "$BW_WORK/shell.sh"

bw_start "$BW_WORK/board/BELLWORT" "bellwort; echo STATUS=\$?; sleep 600" \
  BELLWORT_DRIVE_C="$BW_WORK/board" BELLWORT_SOUND=off SHELL="$BW_WORK/shell.sh"
bw_wait_text '[ Status Window ]' || bw_fail "the node monitor did not come up"

bw_keys F7
bw_wait_text CHILD-WAS-HERE || bw_fail "F7 did not start the shell"
[ "$(bw_text_at 1 1 43)" = "Dos Shell - Type EXIT To Return To Bellwort" ] ||
  bw_fail "the shell's heading is not on row 1"
[ "$(bw_text_at 2 1 14)" = CHILD-WAS-HERE ] || bw_fail "the child did not start at row 2"
modes=$(bw_format '#{cursor_flag} #{wrap_flag}')
[ "$modes" = "1 1" ] || bw_fail "the child got cursor and wrap $modes"
for mode in icanon echo icrnl opost; do
  tr ' ' '\n' <"$BW_WORK/child-stty" | grep -qx -- "$mode" || bw_fail "the child got -$mode"
done
# Typed with the terminal's own line editing: the echo shows and Backspace edits.
bw_type 'helo'
bw_keys BSpace
bw_type 'lo'
bw_keys Enter
bw_wait_text 'CHILD-GOT:hello' || bw_fail "the child did not read its line"
[ "$(bw_text_at 3 1 5)" = hello ] || bw_fail "the typed line was not echoed"
touch "$BW_WORK/child-may-end"

bw_wait_text '[ Status Window ]' || bw_fail "the node monitor did not come back"
bw_wait_gone CHILD-GOT || bw_fail "the node monitor did not draw over the child's lines"
[ "$(bw_format '#{cursor_flag}')" = 0 ] || bw_fail "the cursor shows over the node monitor"
bw_keys F1
bw_wait_text '[ Help Screen ]' || bw_fail "keys do not work after the child"
bw_type x
bw_wait_text '[ Status Window ]' || bw_fail "not back at the node monitor"
bw_keys Escape
bw_wait_text STATUS=0 || bw_fail "ESC did not end the monitor"
echo "terminal child: ok"
