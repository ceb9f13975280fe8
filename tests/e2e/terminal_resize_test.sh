#!/usr/bin/env bash
# A terminal made smaller than 80 x 25 shows a notice instead of the screen, and no key acts
# behind it; made large again it shows the screen again, and the node monitor uses every row
# once it starts again; wider terminals keep the columns right of 80 blank.
source "$(dirname "$0")/lib.sh"
bw_init

python3 "$BW_SOURCE/demo/generate.py" --quiet "$BW_WORK/board"
bw_start "$BW_WORK/board/BELLWORT" "bellwort; echo STATUS=\$?; sleep 600" \
  BELLWORT_DRIVE_C="$BW_WORK/board" BELLWORT_SOUND=off
bw_wait_text '[ Status Window ]' || bw_fail "the node monitor did not come up"

bw_tmux resize-window -t "$BW_SESSION" -x 70 -y 20
bw_wait_text 'Bellwort needs a terminal of at least 80 x 25 cells.' ||
  bw_fail "no notice on a 70 x 20 terminal"
bw_wait_text 'This one has 70 x 20.' || bw_fail "the notice does not give the size"
bw_screen | grep -qF 'Status Window' && bw_fail "the screen shows beside the notice"
# Behind the notice no key acts: DOWN, F1 and ESC, typed blind, change nothing.
bw_keys Down F1 Escape
sleep 1
bw_screen | grep -qF 'STATUS=' && bw_fail "ESC behind the notice ended the monitor"

bw_tmux resize-window -t "$BW_SESSION" -x 100 -y 30
bw_wait_text '[ Status Window ]' || bw_fail "the screen did not come back"
bw_wait_gone 'Bellwort needs a terminal' || bw_fail "the notice stayed"
bw_screen | grep -qF '[ Help Screen ]' && bw_fail "F1 behind the notice opened the help"
[ "$(bw_sgr_at 3 2 78)" = "30;47" ] || bw_fail "DOWN behind the notice moved the selection"
for row in $(seq 1 30); do
  right=$(bw_screen | sed -n "${row}p" | python3 -c 'import sys; print(sys.stdin.read().rstrip("\n")[80:].strip())')
  [ -z "$right" ] || bw_fail "row $row shows '$right' right of column 80"
done
# The node monitor takes the new rows when it starts again: after a command its status
# window sits at the bottom of 30.
bw_keys F1
bw_wait_text '[ Help Screen ]' || bw_fail "F1 did not open the help screen"
bw_type x
bw_wait_text '[ Status Window ]' || bw_fail "not back at the node monitor"
[ "$(bw_screen | grep -nF '[ Status Window ]' | cut -d: -f1)" -gt 25 ] ||
  bw_fail "the node monitor did not use the 30 rows"
bw_keys Escape
bw_wait_text STATUS=0 || bw_fail "ESC did not end the monitor"
echo "terminal resize: ok"
