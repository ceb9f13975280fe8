#!/usr/bin/env bash
# Keys typed into a real terminal reach the monitor decoded: F1 and Alt+F1 in the byte forms
# of xterm, rxvt and the Linux console and as tmux sends them, a sequence that arrives in two
# pieces, typed UTF-8 in a line entry, and a lone ESC, which ends the program.
source "$(dirname "$0")/lib.sh"
bw_init

python3 "$BW_SOURCE/demo/generate.py" --quiet "$BW_WORK/board"
# A long ESC wait, so that the pieces of a split sequence sent 0.3 s apart still join even
# when a loaded machine is slow to start the tmux client that sends the second piece.
bw_start "$BW_WORK/board/BELLWORT" "bellwort; echo STATUS=\$?; sleep 600" \
  BELLWORT_DRIVE_C="$BW_WORK/board" BELLWORT_SOUND=off BELLWORT_ESC_MS=5000
node_monitor='[ Status Window ]'
bw_wait_text "$node_monitor" || bw_fail "the node monitor did not come up"

back_to_monitor() {
  bw_wait_text "$node_monitor" || bw_fail "$1: not back at the node monitor"
}

help_forms=("xterm:1b 4f 50" "rxvt:1b 5b 31 31 7e" "linux:1b 5b 5b 41")
for form in "${help_forms[@]}"; do
  # shellcheck disable=SC2086
  bw_bytes ${form#*:}
  bw_wait_text '[ Help Screen ]' || bw_fail "F1 from ${form%%:*} did not open the help screen"
  bw_type x
  back_to_monitor "F1 from ${form%%:*}"
done
bw_keys F1
bw_wait_text '[ Help Screen ]' || bw_fail "F1 from tmux did not open the help screen"
bw_type x
back_to_monitor "F1 from tmux"

extended='[ Extended Help v4.0 Page 1 of 2 ]'
alt_forms=("xterm:1b 5b 31 3b 33 50" "rxvt:1b 1b 5b 31 31 7e")
for form in "${alt_forms[@]}"; do
  # shellcheck disable=SC2086
  bw_bytes ${form#*:}
  bw_wait_text "$extended" || bw_fail "Alt+F1 from ${form%%:*} did not open the extended help"
  bw_keys Escape
  back_to_monitor "ESC in the extended help"
done

# ESC O, then P 0.3 s later: one F1, not ESC and two letters.
bw_bytes 1b 4f
sleep 0.3
bw_bytes 50
bw_wait_text '[ Help Screen ]' || bw_fail "a split F1 did not open the help screen"
bw_type x
back_to_monitor "the split F1"

# Typed UTF-8 becomes code page 437 and shows as its glyph again; a character the code page
# lacks, or the picture of a control byte, is dropped; the cursor shows during line entry.
bw_keys F9
bw_wait_text '[ Caller Search ]' || bw_fail "F9 did not open the caller search"
bw_type 'Jé╬☺x'
bw_keys BSpace
bw_wait_text 'Enter Caller Name:Jé╬ ' || bw_fail "the typed name does not show as typed"
[ "$(bw_format '#{cursor_flag} #{cursor_y} #{cursor_x}')" = "1 1 22" ] ||
  bw_fail "the entry cursor is at $(bw_format '#{cursor_flag} #{cursor_y} #{cursor_x}')"
bw_keys Enter
back_to_monitor "the caller search"
[ "$(bw_format '#{cursor_flag}')" = 0 ] || bw_fail "the cursor shows over the node monitor"

# A lone ESC, once the wait is over, ends the monitor, which clears the screen and leaves the
# cursor at the top for the shell.
bw_keys Escape
bw_wait_text STATUS=0 || bw_fail "ESC did not end the monitor"
[ "$(bw_text_at 1 1 8)" = STATUS=0 ] || bw_fail "the shell's line is not at the top"
[ -z "$(bw_screen | sed 1d | tr -d ' \n')" ] || bw_fail "the screen was not cleared"
echo "terminal keys: ok"
